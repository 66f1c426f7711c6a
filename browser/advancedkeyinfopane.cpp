/*
 * Lets the operator narrow a key lookup table by car maker, model and year, then lists the blank
 * codes of the chosen key-blank maker and opens a code's key file through the owning database
 * dialog. The table is loaded once in OnInitDialog and kept in m_lines. Each change handler
 * empties the lists below the one that changed and refills the next list from m_lines using the
 * current selections, so the cascade runs maker, model, year, codes. Fill and Empty block signals,
 * so refilling a list never re-enters the handlers. KeyFilePaths builds candidate paths, and
 * OnCodeChanged offers them to the owner in order.
 */
#include "browser/advancedkeyinfopane.h"

#include "machine/link/machinesettings.h"
#include "browser/databasedlg.h"
#include "keydb/keylookup.h"
#include "platform/programfolder.h"

#include <QComboBox>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

using vm::Notify;

namespace {

constexpr int kDialog = 342;

// Read afresh on every call, so the choice OnBlankMakerChanged writes is what the next lookup and
// the next code click use.
QString MakerSel() { return vm::ReadSettingText(vm::setting::MakerSel, vm::ReadSite::KeyInfoPane); }

// Names from the table and the profile become parts of a path: each must
// stay one name.
bool IsOneName(const QString& part)
{
    // "MakerA" passes; "", ".", "..", "a/b" and any name holding a NUL fail.
    return !part.isEmpty() && part != u"." && part != u".." && !part.contains(u'/') && !part.contains(QChar(0));
}

// The folder must already end in a separator, since the name is appended directly.
QString Entry(const QString& folder, const QString& name)
{
    // A case-insensitive match takes the entry's spelling on disk: folder "m/" with entry "MakerA"
    // turns "MAKERA" into "m/MakerA". With no match the name is kept as given.
    const QString found = vm::FindEntryNoCase(folder, name);
    return folder + (found.isEmpty() ? name : found);
}

} // namespace

// An empty tablePath falls back to vm::KeyLookupTablePath().
CAdvancedKeyInfoPane::CAdvancedKeyInfoPane(QWidget* parent, const QString& tablePath)
    : vm::Dialog(kDialog, parent), m_tablePath(tablePath.isEmpty() ? vm::KeyLookupTablePath() : tablePath)
{
    OnNotify(IDC_MAKERS, Notify::ItemChanged, [this] { OnMakerChanged(); });
    OnNotify(IDC_MODELS, Notify::ItemChanged, [this] { OnModelChanged(); });
    OnNotify(IDC_YEARS, Notify::ItemChanged, [this] { OnYearChanged(); });
    OnNotify(IDC_CODES, Notify::ItemChanged, [this] { OnCodeChanged(); });
    OnNotify(IDC_BLANK_MAKERS, Notify::SelChange, [this] { OnBlankMakerChanged(); });
    // Single selection makes the first selected item in SelectedText the only one.
    for (int id : {IDC_MAKERS, IDC_MODELS, IDC_YEARS, IDC_CODES}) {
        if (auto* list = itemAs<QTreeWidget>(id)) {
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setHeaderHidden(true);
            list->setRootIsDecorated(false);
            // The car lists sort themselves; the codes keep their order.
            if (id != IDC_CODES) {
                list->setSortingEnabled(true);
                list->sortByColumn(0, Qt::AscendingOrder);
            }
        }
    }
}

bool CAdvancedKeyInfoPane::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    // Only the makers are filled here; the lower lists stay empty until a maker is chosen.
    m_lines = vm::LoadKeyLookupTable(m_tablePath);
    Fill(IDC_MAKERS, vm::LookupMakers(m_lines));
    // Lays out at the current size, since no resize event may have come yet.
    Layout(width(), height());
    return true;
}

QString CAdvancedKeyInfoPane::SelectedText(int listId) const
{
    auto* list = itemAs<QTreeWidget>(listId);
    if (!list)
        return {};
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // An empty result is passed on to the lookups unchanged.
    return selected.isEmpty() ? QString() : selected.constFirst()->text(0);
}

void CAdvancedKeyInfoPane::Fill(int listId, const QStringList& entries)
{
    auto* list = itemAs<QTreeWidget>(listId);
    if (!list)
        return;
    // Items are appended without clearing, so callers Empty the list first.
    const QSignalBlocker quiet(list);
    for (const QString& e : entries)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{e}));
}

// The blank makers control is a combo box; the other lists are trees.
void CAdvancedKeyInfoPane::Empty(int listId)
{
    if (auto* list = itemAs<QTreeWidget>(listId)) {
        const QSignalBlocker quiet(list);
        list->clear();
    } else if (auto* combo = itemAs<QComboBox>(listId)) {
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
}

void CAdvancedKeyInfoPane::OnMakerChanged()
{
    for (int id : {IDC_BLANK_MAKERS, IDC_MODELS, IDC_YEARS, IDC_CODES})
        Empty(id);
    // The model lookup uses only the maker selection.
    Fill(IDC_MODELS, vm::LookupModels(m_lines, SelectedText(IDC_MAKERS)));
}

void CAdvancedKeyInfoPane::OnModelChanged()
{
    for (int id : {IDC_BLANK_MAKERS, IDC_YEARS, IDC_CODES})
        Empty(id);
    const QStringList years = vm::LookupYears(m_lines, SelectedText(IDC_MAKERS), SelectedText(IDC_MODELS));
    Fill(IDC_YEARS, years);
    // A car without years shows its codes at once.
    if (years.isEmpty())
        OnYearChanged();
}

void CAdvancedKeyInfoPane::OnYearChanged()
{
    // The years list was just emptied by OnModelChanged when reached from there, so
    // SelectedText(IDC_YEARS) is then empty.
    Empty(IDC_CODES);
    Empty(IDC_BLANK_MAKERS);
    const vm::LookupBlanks blanks = vm::LookupBlankCodes(m_lines, SelectedText(IDC_MAKERS), SelectedText(IDC_MODELS),
                                                         SelectedText(IDC_YEARS), MakerSel());
    if (auto* combo = itemAs<QComboBox>(IDC_BLANK_MAKERS)) {
        const QSignalBlocker quiet(combo);
        combo->addItems(blanks.makers);
        // Signals are blocked, so setting the index does not run OnBlankMakerChanged, which would
        // write the setting and call this method again.
        combo->setCurrentIndex(blanks.selected);
    }
    if (auto* codes = itemAs<QTreeWidget>(IDC_CODES)) {
        const QSignalBlocker quiet(codes);
        for (const QString& code : blanks.codes)
            codes->addTopLevelItem(new QTreeWidgetItem(QStringList{code}));
    }
}

QStringList CAdvancedKeyInfoPane::KeyFilePaths(const QString& carMaker, const QString& blankMaker,
                                               const QString& code) const
{
    // Without an owner, or with a blank maker that is not one name, or a code holding '/' or a
    // NUL, no path is tried.
    if (!m_pOwner || !IsOneName(blankMaker) || code.contains(u'/') || code.contains(QChar(0)))
        return {};
    const QString file = code + QStringLiteral(".vif");
    const vm::KeyDatabase& db = m_pOwner->Database();
    QStringList paths;
    // An unusable car maker drops only the first path; the blanks path is still tried.
    if (IsOneName(carMaker)) {
        const QString cars = Entry(db.ModelFolder(), QStringLiteral("1.Automobile")) + u'/';
        // Car maker "MakerA", blank maker "BlankB" and code "C12" give ModelFolder() +
        // "1.Automobile/MakerA/BlankB/C12.vif", each part in its on-disk case.
        paths << Entry(Entry(Entry(cars, carMaker) + u'/', blankMaker) + u'/', file);
    }
    paths << Entry(Entry(db.BlanksFolder(), blankMaker) + u'/', file);
    return paths;
}

void CAdvancedKeyInfoPane::OnCodeChanged()
{
    if (!m_pOwner)
        return;
    // The blank maker comes from the saved setting, not from the combo box.
    const QStringList paths = KeyFilePaths(SelectedText(IDC_MAKERS), MakerSel(), SelectedText(IDC_CODES));
    // The first path the owner opens ends the search; if none opens, only the repaint follows.
    for (const QString& path : paths)
        if (m_pOwner->OpenKeyFile(path))
            break;
    // m_pOwner is a QPointer, so it reads null if the owner was destroyed while files were opened.
    if (m_pOwner)
        m_pOwner->update();
}

void CAdvancedKeyInfoPane::OnBlankMakerChanged()
{
    if (auto* combo = itemAs<QComboBox>(IDC_BLANK_MAKERS))
        vm::WriteSetting(vm::setting::MakerSel, combo->currentText());
    OnYearChanged();
}

void CAdvancedKeyInfoPane::resizeEvent(QResizeEvent* event)
{
    vm::Dialog::resizeEvent(event);
    Layout(event->size().width(), event->size().height());
}

void CAdvancedKeyInfoPane::Layout(int cx, int cy)
{
    struct Place {
        int id, x, y, w, h;
    };
    // With cx 300 and cy 400: makers at y 16, height 184; models at y 216, width 144, height 180;
    // years at x 150, height 56; blank makers at y 282; codes at y 304, height 92.
    const int half = cy / 2;
    const int quarter = cy / 4;
    const Place places[] = {
        {IDC_MAKER_LABEL, 4, 4, cx - 8, 12},
        {IDC_MAKERS, 4, 16, cx - 8, half - 16},
        {IDC_MODEL_LABEL, 4, half + 4, cx / 2 - 4, 12},
        {IDC_MODELS, 4, half + 16, cx / 2 - 6, cy - half - 20},
        {IDC_YEAR_LABEL, cx / 2, half + 4, cx / 2 - 4, 12},
        {IDC_YEARS, cx / 2, half + 16, cx / 2 - 4, quarter - 44},
        {IDC_BLANK_MAKERS, cx / 2, half + quarter - 18, cx / 2 - 4, 12},
        {IDC_CODES, cx / 2, half + quarter + 4, cx / 2 - 4, quarter - 8},
    };
    // A small pane gives negative sizes, for example years height when cy is under 176; they are
    // clamped to 0. Missing controls are skipped.
    for (const Place& p : places)
        if (QWidget* w = item(p.id))
            w->setGeometry(p.x, p.y, qMax(0, p.w), qMax(0, p.h));
}
