// The pages of retrieval and looks: "Consultation", "Themes", "Websites" and
// "Colors".
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/PreferencePages.h"
#include "filter/Vendor.h"
#include "gui/FileDialogs.h"
#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"
#include "shell/PreferenceRules.h"

// --- Consultation ----------------------------------------------------------------

CQuillConfigConsult::CQuillConfigConsult(const CQuillSettings &settings, IUserMessages &messages, QWidget *parent)
    : CPreferencePage(QStringLiteral("Consultation"), parent), m_messages(messages)
{
    // The limit control is built with this page as parent and loaded from the stored consultation
    // limit; Apply reads it back with Get.
    m_actorLimit.Make(QStringLiteral("&Limit retrieved actors to"), this);
    m_actorLimit.Set(settings.GetConsultActorLimit());
    // The field starts with the stored path and is checked only through CanLeave, when the sheet
    // switches away from this page or on OK, not while typing.
    m_pDirectory = new QLineEdit(settings.GetSavedCoverDirectory(), this);
    auto *directoryLabel = new QLabel(QStringLiteral("&Saved cover art directory"), this);
    directoryLabel->setBuddy(m_pDirectory);
    m_pBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    // The dialog opens at the field's current text; a cancelled choice comes back empty and leaves
    // the field as it was.
    connect(m_pBrowse, &QPushButton::clicked, this, [this] {
        // Only folders of the file system can be chosen.
        const QString chosen = quill::AskExistingDirectory(this, QStringLiteral("Select the directory to save images"),
                                                           m_pDirectory->text());
        if (!chosen.isEmpty())
            m_pDirectory->setText(chosen);
    });

    // Each entry binds a reference to one member pointer, so the loop that creates the check boxes
    // also fills m_pSingleMatch through m_pAutoClose; the order of the array is the order of the
    // rows.
    struct Box {
        QCheckBox *&box;
        const char *text;
        bool on;
    } boxes[] = {
        {m_pSingleMatch, "Assume match is correct, if only one match", settings.GetConsultSingleMatch()},
        {m_pAutoAdd, "Automatically add movie (don't prompt)", settings.GetConsultAutoAdd()},
        {m_pProperties, "Bring up Properties after adding movie", settings.GetConsultProperties()},
        {m_pMarkOwned, "Automatically mark movie o&wned.", settings.GetConsultMarkOwned()},
        {m_pAutoClose, "Automatically &close consultation window ", settings.GetConsultAutoClose()},
    };
    // Three columns: the directory field spans the first two with Browse in the third, and each
    // check box spans all three.
    auto *layout = new QGridLayout(this);
    // The two widgets of the limit share row 0, the second kept to the left of its cell.
    layout->addWidget(m_actorLimit.on, 0, 0);
    layout->addWidget(m_actorLimit.count, 0, 1, Qt::AlignLeft);
    layout->addWidget(directoryLabel, 1, 0, 1, 3);
    layout->addWidget(m_pDirectory, 2, 0, 1, 2);
    layout->addWidget(m_pBrowse, 2, 2);
    // Rows 0 to 2 hold the limit, the label and the directory, so the five boxes take rows 3 to 7.
    int row = 3;
    for (Box &b : boxes) {
        b.box = new QCheckBox(QString::fromLatin1(b.text), this);
        b.box->setChecked(b.on);
        layout->addWidget(b.box, row++, 0, 1, 3);
    }
    // After the loop row is 8; stretching that empty row keeps the controls packed at the top, and
    // stretching column 1 gives the directory field the spare width.
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(1, 1);
}

// Leaving is refused when CheckSavedCoverDirectory rejects the typed path; it gets the messages
// interface so it can tell the user why.
bool CQuillConfigConsult::CanLeave() { return CheckSavedCoverDirectory(ToStdString(m_pDirectory->text()), m_messages); }

// Every field is written back whether or not it changed, and this page adds nothing to the
// changes.
void CQuillConfigConsult::Apply(CQuillSettings &settings, CPreferenceChanges &)
{
    settings.SetConsultActorLimit(m_actorLimit.Get());
    settings.SetSavedCoverDirectory(m_pDirectory->text());
    settings.SetConsultSingleMatch(m_pSingleMatch->isChecked());
    settings.SetConsultAutoAdd(m_pAutoAdd->isChecked());
    settings.SetConsultProperties(m_pProperties->isChecked());
    settings.SetConsultMarkOwned(m_pMarkOwned->isChecked());
    settings.SetConsultAutoClose(m_pAutoClose->isChecked());
}

// --- Themes ----------------------------------------------------------------------

CQuillConfigDVDBrowser::CQuillConfigDVDBrowser(const CQuillSettings &settings, QWidget *parent)
    : CPreferencePage(QStringLiteral("Themes"), parent)
{
    // The combo box lists the themes found in the settings' themes directory, in the order
    // ListThemes returns them.
    m_pTheme = new QComboBox(this);
    for (const std::string &theme : ListThemes(ToStdString(settings.GetThemesDirectory())))
        m_pTheme->addItem(ToQString(theme));
    // findText gives -1 when the stored theme is not among them, for example after its folder was
    // removed, which leaves no item chosen.
    m_pTheme->setCurrentIndex(m_pTheme->findText(settings.GetTheme()));

    // The group is the parent of the limit's widgets, and its own layout lines them up with a
    // trailing stretch.
    auto *glance = new QGroupBox(QStringLiteral("Disc At a Glance Report"), this);
    m_actorLimit.Make(QStringLiteral("Limit number of actors displayed to"), glance);
    m_actorLimit.Set(settings.GetAtAGlanceActorLimit());
    auto *glanceLayout = new QHBoxLayout(glance);
    glanceLayout->addWidget(m_actorLimit.on);
    glanceLayout->addWidget(m_actorLimit.count);
    glanceLayout->addStretch();

    // Label and combo box on row 0, the group across both columns on row 1, and a stretching row 2
    // that keeps them at the top.
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Theme"), this), 0, 0);
    layout->addWidget(m_pTheme, 0, 1);
    layout->addWidget(glance, 1, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
}

void CQuillConfigDVDBrowser::Apply(CQuillSettings &settings, CPreferenceChanges &)
{
    settings.SetAtAGlanceActorLimit(m_actorLimit.Get());
    // With no item chosen the theme is stored as an empty string.
    settings.SetTheme(m_pTheme->currentIndex() >= 0 ? m_pTheme->currentText() : QString());
}

// --- Websites ----------------------------------------------------------------------

CQuillConfigSites::CQuillConfigSites(const CQuillSettings &settings, QWidget *parent)
    : CPreferencePage(QStringLiteral("Websites"), parent)
{
    m_pSites = new QListWidget(this);
    // MultiSelection makes a click toggle one site without clearing the others, so a selected row
    // means a shown site.
    m_pSites->setSelectionMode(QAbstractItemView::MultiSelection);
    // The TMDb entry comes first, followed by each vendor's display name in GetVendorList order.
    QStringList names(QString::fromLatin1(quill::tmdb::kSiteName));
    for (const CVendor *vendor : GetVendorList())
        names.append(ToQString(vendor->m_strDisplayName));
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, m_pSites);
        // A site starts selected unless its name is in the ignored list.
        item->setSelected(!settings.IsVendorIgnored(name));
    }
    const quill::tmdb::Settings &tmdb = settings.GetTmdb();
    auto *tmdbBox = new QGroupBox(QStringLiteral("TMDb (The Movie Database)"), this);
    // Each TMDb field is a line edit inside the group box, filled from the stored settings.
    auto line = [tmdbBox](const std::string &text) { return new QLineEdit(ToQString(text), tmdbBox); };
    m_pTmdbKey = line(tmdb.key);
    m_pTmdbKey->setEchoMode(QLineEdit::Password);
    m_pTmdbKey->setPlaceholderText(QStringLiteral("your own key from themoviedb.org"));
    m_pTmdbCountry = line(tmdb.country);
    m_pTmdbLanguage = line(tmdb.language);
    m_pTmdbBase = line(tmdb.base);
    auto *form = new QFormLayout(tmdbBox);
    form->addRow(QStringLiteral("API &key"), m_pTmdbKey);
    form->addRow(QStringLiteral("&Country of ratings and releases"), m_pTmdbCountry);
    form->addRow(QStringLiteral("&Language of the answers"), m_pTmdbLanguage);
    form->addRow(QStringLiteral("API &address"), m_pTmdbBase);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Show the following websites:"), this));
    layout->addWidget(m_pSites, 1);
    layout->addWidget(tmdbBox);
}

void CQuillConfigSites::Apply(CQuillSettings &settings, CPreferenceChanges &changes)
{
    // Names and selection flags are gathered in parallel, index by index, and IgnoredVendorsOf
    // turns them into the names to ignore; clearing the list first lets sites selected again drop
    // out of it.
    std::vector<std::string> names;
    std::vector<bool> selected;
    for (int i = 0; i < m_pSites->count(); ++i) {
        names.push_back(ToStdString(m_pSites->item(i)->text()));
        selected.push_back(m_pSites->item(i)->isSelected());
    }
    settings.ClearIgnoredVendors();
    for (const std::string &name : IgnoredVendorsOf(names, selected))
        settings.AddIgnoredVendor(ToQString(name));
    // An emptied field goes back to its default rather than asking TMDb
    // with nothing.
    const quill::tmdb::Settings defaults;
    // A country field holding only spaces, for example, trims to empty and takes the default
    // country.
    auto text = [](QLineEdit *edit, const std::string &fallback) {
        const std::string value = ToStdString(edit->text().trimmed());
        return value.empty() ? fallback : value;
    };
    // Starting from the stored settings keeps any field of the struct that this page does not
    // edit.
    quill::tmdb::Settings tmdb = settings.GetTmdb();
    // The key is only trimmed: an emptied key stays empty instead of taking a default.
    tmdb.key = ToStdString(m_pTmdbKey->text().trimmed());
    tmdb.country = text(m_pTmdbCountry, defaults.country);
    tmdb.language = text(m_pTmdbLanguage, defaults.language);
    tmdb.base = text(m_pTmdbBase, defaults.base);
    settings.SetTmdb(tmdb);
    // The site list is marked changed on every OK of a shown page, even when nothing was edited.
    changes.sitesChanged = true;
}

// --- Colors --------------------------------------------------------------------------

namespace {

// The rows show their own colours: the selection is a frame around the row
// instead of the highlight painted over them.
class COwnColoursDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The copy without State_Selected lets the base delegate paint the item's own foreground
        // and background.
        QStyleOptionViewItem own(option);
        own.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, own, index);
        if (option.state & QStyle::State_Selected) {
            painter->save();
            // A two-pixel pen straddles the line it draws, so the rectangle is moved in by one
            // pixel on each side to keep the frame inside the row.
            painter->setPen(QPen(option.palette.highlight().color(), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }
};

// A 32 by 14 pixmap filled with the colour becomes the button's icon, shown at its own size.
void ShowSwatch(QPushButton *button, const QColor &colour)
{
    QPixmap swatch(32, 14);
    swatch.fill(colour);
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}

} // namespace

CQuillConfigColorsFonts::CQuillConfigColorsFonts(const CQuillSettings &settings, QWidget *parent)
    : CPreferencePage(QStringLiteral("Colors"), parent)
{
    // Colours live in two arrays indexed like the rows, and nothing reaches the settings until
    // Apply.
    m_pList = new QTreeWidget(this);
    m_pList->setHeaderLabels({QStringLiteral("Feature")});
    m_pList->setRootIsDecorated(false);
    // The single column is set to 196 pixels wide.
    m_pList->header()->resizeSection(0, 196);
    m_pList->setItemDelegate(new COwnColoursDelegate(m_pList));
    // Row i of the tree is feature i: the arrays, kFeatureColours and the tree share this index in
    // every method below.
    for (int i = 0; i < kFeatureColourCount; ++i) {
        settings.GetFeatureColour(i, m_foregrounds[i], m_backgrounds[i]);
        new QTreeWidgetItem(m_pList, {QString::fromLatin1(kFeatureColours[i].label)});
        ShowRow(i);
    }

    auto *group = new QGroupBox(QStringLiteral("Current Selection"), this);
    m_pSelection = new QLabel(group);
    m_pForeground = new QPushButton(QStringLiteral("Foreground"), group);
    m_pBackground = new QPushButton(QStringLiteral("Background"), group);
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(m_pSelection, 1);
    groupLayout->addWidget(m_pForeground);
    groupLayout->addWidget(m_pBackground);

    // Moving the current row refreshes the label and both swatches.
    connect(m_pList, &QTreeWidget::currentItemChanged, this, &CQuillConfigColorsFonts::ShowSelection);
    // Both buttons share this lambda; the current row picks which entry seeds the colour dialog,
    // and no current row means nothing happens.
    auto pick = [this](bool foreground) {
        const int row = m_pList->indexOfTopLevelItem(m_pList->currentItem());
        if (row < 0)
            return;
        const long current = foreground ? m_foregrounds[row] : m_backgrounds[row];
        const QColor colour = QColorDialog::getColor(CQuillSettings::ToQColor(current), this);
        // Cancelling the dialog returns an invalid colour, which leaves everything as it was.
        if (colour.isValid())
            foreground ? SetSelectedForeground(colour) : SetSelectedBackground(colour);
    };
    connect(m_pForeground, &QPushButton::clicked, this, [pick] { pick(true); });
    connect(m_pBackground, &QPushButton::clicked, this, [pick] { pick(false); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addWidget(group);
    // Starting on the first row makes the buttons usable at once; ShowSelection is also called
    // directly so the label and swatches are filled even if no change signal comes.
    m_pList->setCurrentItem(m_pList->topLevelItem(0));
    ShowSelection();
}

void CQuillConfigColorsFonts::ShowRow(int row)
{
    // Paints one row in its stored pair of colours, converting each long through ToQColor.
    QTreeWidgetItem *item = m_pList->topLevelItem(row);
    item->setForeground(0, CQuillSettings::ToQColor(m_foregrounds[row]));
    item->setBackground(0, CQuillSettings::ToQColor(m_backgrounds[row]));
}

void CQuillConfigColorsFonts::ShowSelection()
{
    const int row = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    // Both buttons are disabled and the label cleared while no row is current.
    m_pForeground->setEnabled(row >= 0);
    m_pBackground->setEnabled(row >= 0);
    if (row < 0) {
        m_pSelection->clear();
        return;
    }
    m_pSelection->setText(QString::fromLatin1(kFeatureColours[row].label));
    ShowSwatch(m_pForeground, CQuillSettings::ToQColor(m_foregrounds[row]));
    ShowSwatch(m_pBackground, CQuillSettings::ToQColor(m_backgrounds[row]));
}

void CQuillConfigColorsFonts::SetSelectedForeground(const QColor &colour) { SetSelectedColour(m_foregrounds, colour); }

void CQuillConfigColorsFonts::SetSelectedBackground(const QColor &colour) { SetSelectedColour(m_backgrounds, colour); }

void CQuillConfigColorsFonts::SetSelectedColour(std::array<long, kFeatureColourCount> &colours, const QColor &colour)
{
    // The array passed in decides which half of the pair changes; m_bChanged tells Apply that the
    // views must be told.
    const int row = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    if (row < 0)
        return;
    colours[row] = CQuillSettings::FromQColor(colour);
    m_bChanged = true;
    ShowRow(row);
    ShowSelection();
}

void CQuillConfigColorsFonts::Apply(CQuillSettings &settings, CPreferenceChanges &changes)
{
    // All pairs are written back every time; only an actual pick adds the display hint.
    for (int i = 0; i < kFeatureColourCount; ++i)
        settings.SetFeatureColour(i, m_foregrounds[i], m_backgrounds[i]);
    // The disc lists draw their rows in these colours.
    if (m_bChanged)
        changes.hints.insert(hintDisplayOptions);
}
