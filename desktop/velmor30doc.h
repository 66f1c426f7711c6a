#pragma once
// CVelmor30Doc: the desktop program's document. It holds no file data; it is
// a mailbox through which the customer book hands a key file and a bitting
// to the launcher, which opens the key database with them.

#include <QObject>
#include <QString>

class CVelmor30Doc : public QObject {
    Q_OBJECT
public:
    QString m_strKeyPath; // full path of a ".vif" key file
    QString m_strBitting; // a bitting as typed in the customer book

    // A new, empty document: titled "Ready" (string 57345).
    virtual bool OnNewDocument();
    // A file opened as the document (a file dropped on the main window): the
    // file must be a plain file that can be read; nothing is read from it.
    // Titled with its name.
    virtual bool OnOpenDocument(const QString& path);

    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    QString GetPathName() const { return m_strPathName; }

signals:
    void titleChanged();

private:
    QString m_strTitle;
    QString m_strPathName;
};
