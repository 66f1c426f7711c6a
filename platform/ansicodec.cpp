#include "platform/ansicodec.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>

namespace vm {
namespace {

QMutex g_mutex;
QByteArray g_name = "GBK";
QTextCodec* g_codec = nullptr;

QTextCodec* Codec()
{
    QMutexLocker lock(&g_mutex);
    if (!g_codec) {
        g_codec = QTextCodec::codecForName(g_name);
        if (!g_codec) {
            g_name = "GBK";
            g_codec = QTextCodec::codecForName(g_name);
        }
    }
    return g_codec;
}

} // namespace

void AnsiCodec::SetCodePage(const QByteArray& name)
{
    QMutexLocker lock(&g_mutex);
    g_name = name.isEmpty() ? QByteArray("GBK") : name;
    g_codec = nullptr;
}

QByteArray AnsiCodec::CodePage()
{
    Codec();
    QMutexLocker lock(&g_mutex);
    return g_name;
}

QByteArray AnsiCodec::Encode(const QString& text)
{
    QTextCodec* codec = Codec();
    if (!codec)
        return text.toLatin1();
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return codec->fromUnicode(text.constData(), static_cast<int>(text.size()), &state);
}

QString AnsiCodec::Decode(const QByteArray& bytes)
{
    QTextCodec* codec = Codec();
    if (!codec)
        return QString::fromLatin1(bytes);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return codec->toUnicode(bytes.constData(), static_cast<int>(bytes.size()), &state);
}

} // namespace vm
