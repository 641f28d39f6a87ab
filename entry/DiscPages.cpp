/*
 * Builds the Basic Disc Info, Languages and Features pages. On each page, Show fills the widgets
 * from a DiscEntry and Take writes them back into one. On the disc page, CheckTyped refuses an
 * unreadable date or amount, an over-long catalog number or ISBN, or a bad barcode, so Take can
 * skip readings that fail. The Languages page keeps its audio tracks in m_tracks, and the rows of
 * the track list are rebuilt from that vector in the same order. The Features page keeps its
 * values only in its list widget.
 */
#include "entry/DiscPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "db/QuillDatabase.h"
#include "db/ValueCodes.h"
#include "entry/AddMovieWizard.h"
#include "entry/EntryWidgets.h"
#include "entry/NumberEdit.h"
#include "gui/FileDialogs.h"
#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"

namespace {

// Items are added in the order of `choices`, so a combo index equals the position in the vector;
// the disc page stores region and video format as these indices.
QComboBox *ChoiceCombo(const std::vector<std::string> &choices, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    for (const std::string &choice : choices)
        combo->addItem(ToQString(choice));
    return combo;
}

QLabel *BuddyLabel(const QString &text, QWidget *buddy)
{
    // The label gets the field's parent, and setBuddy sends the label's &-mnemonic to the field.
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

// The cover label has a fixed size; images are scaled to fit 4 pixels smaller in each direction
// (116 by 166), which leaves room for the frame.
constexpr QSize kCoverSize(120, 170);

} // namespace

// --- Basic Disc Info -------------------------------------------------------------

CAddMovieWizardPropPage4::CAddMovieWizardPropPage4(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageDisc, QStringLiteral("Basic Disc Info"))
{
    // NameCombo registers these drop-downs for RefillNames; the two aspect-ratio combos come from
    // a fixed list and are not registered.
    m_pReleaseStudio = NameCombo(kindStudio);
    m_pReleaseStudio->setObjectName(QStringLiteral("releaseStudio"));
    m_pEdition = NameCombo(kindEdition);
    m_pEdition->setObjectName(QStringLiteral("edition"));
    QStringList ratios;
    for (const std::string &ratio : AspectRatioChoices())
        ratios << ToQString(ratio);
    m_pAspect = MakeNameCombo(ratios, this);
    m_pAspect->setObjectName(QStringLiteral("aspectRatio"));
    m_pAltAspect = MakeNameCombo(ratios, this);
    m_pAltAspect->setObjectName(QStringLiteral("altAspectRatio"));
    // Plain combos: the index is the stored code, so the choices' order must not change.
    m_pRegion = ChoiceCombo(RegionChoices(), this);
    m_pRegion->setObjectName(QStringLiteral("region"));
    m_pVideoFormat = ChoiceCombo(VideoFormatChoices(), this);
    m_pVideoFormat->setObjectName(QStringLiteral("videoFormat"));
    // A line edit rather than a date editor, so the date can stay empty or be typed in the
    // locale's form; ReadTypedDate reads it in CheckTyped and Take.
    m_pReleaseDate = new QLineEdit(this);
    m_pReleaseDate->setObjectName(QStringLiteral("releaseDate"));
    m_pReleaseDate->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    m_pReleaseDate->setToolTip(
        QStringLiteral("Empty when not known; typed as 2007-12-18 or as %1").arg(ToQString(LocaleDateForms().example)));
    m_pMsrp = new CNumberEdit(this);
    m_pMsrp->setObjectName(QStringLiteral("msrp"));
    m_pMsrp->setMaximumWidth(90);
    m_pAnamorphic = new QCheckBox(QStringLiteral("&16x9 enhanced"), this);
    m_pClosedCaption = new QCheckBox(QStringLiteral("&Closed captioning"), this);
    m_pThx = new QCheckBox(QStringLiteral("TH&X"), this);
    m_pAnamorphic->setObjectName(QStringLiteral("anamorphic"));
    m_pClosedCaption->setObjectName(QStringLiteral("closedCaption"));
    m_pThx->setObjectName(QStringLiteral("thx"));
    m_pCatalogNumber = new QLineEdit(this);
    m_pCatalogNumber->setObjectName(QStringLiteral("catalogNumber"));
    // Longer texts are refused with a message when the page is left, not cut.
    m_pIsbn = new QLineEdit(this);
    m_pIsbn->setObjectName(QStringLiteral("isbn"));
    m_pBarcode = new QLineEdit(this);
    m_pBarcode->setObjectName(QStringLiteral("barcode"));
    m_pBarcode->setToolTip(QStringLiteral("The UPC (12 digits) or EAN (13 digits) under the bars"));
    m_pDiscType = NameCombo(kindDiscType);
    m_pDiscType->setObjectName(QStringLiteral("discType"));
    m_pFormat = NameCombo(kindFormat);
    m_pFormat->setObjectName(QStringLiteral("format"));
    m_pDiscCount = new QSpinBox(this);
    m_pDiscCount->setObjectName(QStringLiteral("discCount"));
    // The count of discs is 1 to 255; chapter stops are 0 to 1000.
    m_pDiscCount->setRange(1, 255);
    m_pChapterStops = new QSpinBox(this);
    m_pChapterStops->setObjectName(QStringLiteral("chapterStops"));
    m_pChapterStops->setRange(0, 1000);
    m_pCover = new QLabel(this);
    m_pCover->setObjectName(QStringLiteral("cover"));
    m_pCover->setFixedSize(kCoverSize);
    m_pCover->setAlignment(Qt::AlignCenter);
    m_pCover->setFrameShape(QFrame::StyledPanel);
    auto *select = new QPushButton(QStringLiteral("Select a different image"), this);
    auto *unselect = new QPushButton(QStringLiteral("Unselect image"), this);
    select->setObjectName(QStringLiteral("selectImage"));
    unselect->setObjectName(QStringLiteral("unselectImage"));

    auto *grid = new QGridLayout;
    int row = 0;
    // Puts a label and its field in columns 0 and 1 and an optional second pair in columns 2 and
    // 3, then moves to the next row.
    auto addRow = [&](const QString &label, QWidget *field, const QString &label2 = {}, QWidget *field2 = nullptr) {
        grid->addWidget(BuddyLabel(label, field), row, 0);
        grid->addWidget(field, row, 1);
        if (field2) {
            grid->addWidget(BuddyLabel(label2, field2), row, 2);
            grid->addWidget(field2, row, 3);
        }
        ++row;
    };
    addRow(QStringLiteral("Release &studio:"), m_pReleaseStudio, QStringLiteral("&Edition:"), m_pEdition);
    addRow(QStringLiteral("As&pect ratio:"), m_pAspect, QStringLiteral("Alt as&pect ratio:"), m_pAltAspect);
    addRow(QStringLiteral("&Region code:"), m_pRegion, QStringLiteral("Video &format:"), m_pVideoFormat);
    auto *msrpRow = new QWidget(this);
    auto *msrpLayout = new QHBoxLayout(msrpRow);
    msrpLayout->setContentsMargins(0, 0, 0, 0);
    msrpLayout->addWidget(m_pMsrp);
    msrpLayout->addWidget(new CCurrencyButton(msrpRow));
    msrpLayout->addStretch();
    // The MSRP row is laid out by hand: the cell holds the edit together with the currency button,
    // but the label's buddy is the edit itself.
    grid->addWidget(BuddyLabel(QStringLiteral("Release &date:"), m_pReleaseDate), row, 0);
    grid->addWidget(m_pReleaseDate, row, 1);
    grid->addWidget(BuddyLabel(QStringLiteral("&MSRP:"), m_pMsrp), row, 2);
    grid->addWidget(msrpRow, row, 3);
    ++row;
    addRow(QStringLiteral("Ca&talog number:"), m_pCatalogNumber, QStringLiteral("IS&BN:"), m_pIsbn);
    addRow(QStringLiteral("Bar&code (UPC/EAN):"), m_pBarcode);
    addRow(QStringLiteral("Disc type:"), m_pDiscType, QStringLiteral("Format:"), m_pFormat);
    addRow(QStringLiteral("Number of discs:"), m_pDiscCount, QStringLiteral("Chapter stops:"), m_pChapterStops);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_pAnamorphic);
    checks->addWidget(m_pClosedCaption);
    checks->addWidget(m_pThx);
    checks->addStretch();
    // The three check boxes span all four columns; only the field columns 1 and 3 stretch.
    grid->addLayout(checks, row, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *coverColumn = new QVBoxLayout;
    coverColumn->addWidget(m_pCover, 0, Qt::AlignHCenter);
    coverColumn->addWidget(select);
    coverColumn->addWidget(unselect);
    coverColumn->addStretch();
    auto *fields = new QVBoxLayout;
    fields->addLayout(grid);
    fields->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addSpacing(8);
    layout->addLayout(coverColumn);

    connect(select, &QPushButton::clicked, this, &CAddMovieWizardPropPage4::OnSelectImage);
    // Unselecting clears m_strCoverPath and shows the no-cover image, so Take stores an empty
    // cover path.
    connect(unselect, &QPushButton::clicked, this, [this] { ShowCover({}); });
    // In add mode UpdateSheetTitle returns at once; in properties mode the window title follows
    // the format.
    connect(m_pFormat, &QComboBox::currentTextChanged, this, [this] { Sheet().UpdateSheetTitle(); });
    // The natural order: the fields row by row, then the checks and the cover buttons.
    QWidget *order[] = {m_pReleaseStudio, m_pEdition,       m_pAspect, m_pAltAspect,     m_pRegion,
                        m_pVideoFormat,   m_pReleaseDate,   m_pMsrp,   m_pCatalogNumber, m_pIsbn,
                        m_pBarcode,       m_pDiscType,      m_pFormat, m_pDiscCount,     m_pChapterStops,
                        m_pAnamorphic,    m_pClosedCaption, m_pThx,    select,           unselect};
    // Each widget is chained after the one before it, so Tab follows the array's order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The page starts out showing the no-cover image until Show gives it a path.
    ShowCover({});
}

// In the wizard, a new movie's disc has an empty studio field filled from the studio the other
// pages now hold; a studio already typed there or loaded for an existing movie is kept.
void CAddMovieWizardPropPage4::initializePage()
{
    // A new movie's disc is released by the movie's studio unless told otherwise.
    if (Sheet().IsAddMode() && Sheet().MovieId() == -1 && m_pReleaseStudio->currentText().isEmpty())
        SetComboText(m_pReleaseStudio, ToQString(Sheet().CurrentEntry().studio));
}

// The format is trimmed; the sheet's DiscFormat turns an empty one into "DVD".
QString CAddMovieWizardPropPage4::Format() const { return m_pFormat->currentText().trimmed(); }

void CAddMovieWizardPropPage4::ShowCover(const QString &path)
{
    m_strCoverPath = path;
    // An empty path loads the no-cover image from the settings. The path is kept even when it
    // cannot be read, so Take still stores it; the label then shows "Unreadable image", or "No
    // cover" when no image was chosen.
    QImageReader reader(path.isEmpty() ? QuillSettings().GetNoCoverImagePath() : path);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_pCover->setPixmap({});
        m_pCover->setText(path.isEmpty() ? QStringLiteral("No cover") : QStringLiteral("Unreadable image"));
        return;
    }
    m_pCover->setPixmap(
        QPixmap::fromImage(image.scaled(kCoverSize - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void CAddMovieWizardPropPage4::OnSelectImage()
{
    // The picker opens in the folder of the current cover; an empty answer, as from Cancel, leaves
    // the cover as it was.
    const QString file = quill::AskOpenFileName(this, QString(), QFileInfo(m_strCoverPath).absolutePath(),
                                                ToQString(quill::CoverPickerFilter()));
    if (!file.isEmpty())
        ShowCover(file);
}

void CAddMovieWizardPropPage4::Show(const DiscEntry &entry)
{
    SetComboText(m_pReleaseStudio, ToQString(entry.releaseStudio));
    SetComboText(m_pEdition, ToQString(entry.edition));
    SetComboText(m_pAspect, ToQString(entry.aspectRatio));
    SetComboText(m_pAltAspect, ToQString(entry.altAspectRatio));
    // The stored region and video format codes are used directly as combo indices.
    m_pRegion->setCurrentIndex(entry.region);
    m_pVideoFormat->setCurrentIndex(entry.videoFormat);
    // Only the date part is shown, in ISO form; an invalid date leaves the field empty.
    m_pReleaseDate->setText(entry.releaseDate.IsValid() ? ToQString(entry.releaseDate.DateOnly().ToIsoText())
                                                        : QString());
    m_pMsrp->SetAmount(entry.msrp);
    m_pAnamorphic->setChecked(entry.anamorphic);
    m_pClosedCaption->setChecked(entry.closedCaption);
    m_pThx->setChecked(entry.thx);
    m_pCatalogNumber->setText(ToQString(entry.catalogNumber));
    m_pIsbn->setText(ToQString(entry.isbn));
    m_pBarcode->setText(ToQString(entry.barcode));
    SetComboText(m_pDiscType, ToQString(entry.discType));
    SetComboText(m_pFormat, ToQString(entry.format));
    m_pDiscCount->setValue(entry.discCount);
    m_pChapterStops->setValue(entry.chapterStops);
    // ShowCover also sets m_strCoverPath, which Take hands back.
    ShowCover(ToQString(entry.coverPath));
}

void CAddMovieWizardPropPage4::Take(DiscEntry &entry) const
{
    entry.releaseStudio = ToStdString(m_pReleaseStudio->currentText().trimmed());
    entry.edition = ToStdString(m_pEdition->currentText().trimmed());
    entry.aspectRatio = ToStdString(m_pAspect->currentText().trimmed());
    entry.altAspectRatio = ToStdString(m_pAltAspect->currentText().trimmed());
    entry.region = m_pRegion->currentIndex();
    entry.videoFormat = m_pVideoFormat->currentIndex();
    // The page was checked: a text that cannot be read never gets here.
    const quill::DateReading date = quill::ReadTypedDate(ToStdString(m_pReleaseDate->text()), LocaleDateForms());
    // When the reading fails, the entry keeps the date it already had, usually the loaded one from
    // CurrentEntry.
    if (date.ok)
        entry.releaseDate = date.date;
    entry.msrp = m_pMsrp->Amount();
    entry.anamorphic = m_pAnamorphic->isChecked();
    entry.closedCaption = m_pClosedCaption->isChecked();
    entry.thx = m_pThx->isChecked();
    // Catalog number and ISBN are taken untrimmed, exactly as CheckTyped measured them.
    entry.catalogNumber = ToStdString(m_pCatalogNumber->text());
    entry.isbn = ToStdString(m_pIsbn->text());
    const quill::TextReading barcode = quill::ReadBarcode(ToStdString(m_pBarcode->text()));
    // The barcode is stored in the form ReadBarcode returns; a failed reading leaves the entry's
    // barcode unchanged.
    if (barcode.ok)
        entry.barcode = barcode.value;
    entry.coverPath = ToStdString(m_strCoverPath);
    entry.discType = ToStdString(m_pDiscType->currentText().trimmed());
    entry.format = ToStdString(Format());
    entry.discCount = m_pDiscCount->value();
    entry.chapterStops = m_pChapterStops->value();
}

bool CAddMovieWizardPropPage4::CheckTyped()
{
    // Fields are checked in page order: date, MSRP, catalog number, ISBN, then barcode. The first
    // one refused gets the focus and ends the check with false.
    const quill::DateReading date = quill::ReadTypedDate(ToStdString(m_pReleaseDate->text()), LocaleDateForms());
    if (!date.ok)
        return Refuse(m_pReleaseDate, date.message);
    const quill::AmountReading msrp = m_pMsrp->Reading();
    if (!msrp.ok)
        return Refuse(m_pMsrp, msrp.message);
    const struct {
        QLineEdit *field;
        const char *name;
    } limited[] = {{m_pCatalogNumber, "catalog number"}, {m_pIsbn, "ISBN"}};
    for (const auto &text : limited) {
        // Both texts go through ReadLimitedText with a limit of 10, and the name is given for its
        // message.
        const quill::TextReading reading = quill::ReadLimitedText(ToStdString(text.field->text()), 10, text.name);
        if (!reading.ok)
            return Refuse(text.field, reading.message);
    }
    const quill::TextReading barcode = quill::ReadBarcode(ToStdString(m_pBarcode->text()));
    if (!barcode.ok)
        return Refuse(m_pBarcode, barcode.message);
    return true;
}

// --- Languages -----------------------------------------------------------------

CAddMovieWizardPropPage5::CAddMovieWizardPropPage5(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageLanguages, QStringLiteral("Languages"))
{
    // The language list is filled once here and not registered for refilling; the subtitle chooser
    // goes through OfferNames and is kept up with the list.
    m_pLanguages = new QListWidget(this);
    m_pLanguages->setObjectName(QStringLiteral("audioLanguages"));
    m_pLanguages->addItems(ListNamesOf(Db(), kindLanguage));
    // One language can be picked at a time, several formats can be toggled by clicking, and tracks
    // are selected for Delete with the usual Shift and Ctrl rules.
    m_pLanguages->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pFormats = new QListWidget(this);
    m_pFormats->setObjectName(QStringLiteral("audioFormats"));
    // The ten format texts are listed in code order 0 to 9.
    for (int code = 0; code < quill::kAudioEncodingCount; ++code)
        m_pFormats->addItem(ToQString(quill::AudioEncodingToText(code)));
    m_pFormats->setSelectionMode(QAbstractItemView::MultiSelection);
    m_pTracks = new QListWidget(this);
    m_pTracks->setObjectName(QStringLiteral("audioTracks"));
    m_pTracks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pAdd = new QPushButton(QStringLiteral("&Add"), this);
    m_pDelete = new QPushButton(QStringLiteral("&Delete"), this);
    m_pAdd->setObjectName(QStringLiteral("audioAdd"));
    m_pDelete->setObjectName(QStringLiteral("audioDelete"));
    m_pSubtitles = new CLinkChooser(QStringLiteral("Edit Subtitles"), this);
    m_pSubtitles->setObjectName(QStringLiteral("subtitles"));
    OfferNames(m_pSubtitles, kindLanguage);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Audio language:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Audio format:"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Audio tracks:"), this), 0, 3);
    grid->addWidget(m_pLanguages, 1, 0);
    grid->addWidget(m_pFormats, 1, 1);
    grid->addLayout(ListWithButtons(nullptr, {m_pAdd, m_pDelete}), 1, 2);
    grid->addWidget(m_pTracks, 1, 3);
    for (int column : {0, 1, 3})
        grid->setColumnStretch(column, 1);
    auto *subtitles = new QFormLayout;
    subtitles->addRow(QStringLiteral("&Subtitles:"), m_pSubtitles);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(subtitles);

    connect(m_pAdd, &QPushButton::clicked, this, &CAddMovieWizardPropPage5::OnAdd);
    connect(m_pDelete, &QPushButton::clicked, this, &CAddMovieWizardPropPage5::OnDelete);
}

void CAddMovieWizardPropPage5::FillTracks()
{
    // The rows are rebuilt from m_tracks, so row i is always m_tracks[i]; OnDelete depends on
    // this.
    m_pTracks->clear();
    for (const AudioTrack &track : m_tracks)
        m_pTracks->addItem(ToQString(AudioTrackText(track)));
}

void CAddMovieWizardPropPage5::OnAdd()
{
    QListWidgetItem *language = m_pLanguages->currentItem();
    // Nothing happens without a current, selected language; the list is only refilled when
    // AddAudioTracks reports that it added more than zero tracks.
    if (!language || !language->isSelected())
        return;
    std::vector<std::string> formats;
    for (int i = 0; i < m_pFormats->count(); ++i)
        if (m_pFormats->item(i)->isSelected())
            formats.push_back(ToStdString(m_pFormats->item(i)->text()));
    if (AddAudioTracks(m_tracks, ToStdString(language->text()), formats) > 0)
        FillTracks();
}

void CAddMovieWizardPropPage5::OnDelete()
{
    std::vector<AudioTrack> kept;
    // Tracks are kept by row index when their row is not selected; for example, with rows 1 and 2
    // of four selected, tracks 0 and 3 remain.
    for (int i = 0; i < m_pTracks->count(); ++i)
        if (!m_pTracks->item(i)->isSelected())
            kept.push_back(m_tracks[static_cast<size_t>(i)]);
    m_tracks = kept;
    FillTracks();
}

void CAddMovieWizardPropPage5::Show(const DiscEntry &entry)
{
    // Show replaces the working tracks with the entry's; Take copies them back unchanged.
    m_tracks = entry.audio;
    FillTracks();
    QStringList subtitles;
    for (const std::string &language : entry.subtitles)
        subtitles << ToQString(language);
    m_pSubtitles->SetChosen(subtitles);
}

void CAddMovieWizardPropPage5::Take(DiscEntry &entry) const
{
    entry.audio = m_tracks;
    // The subtitles are replaced with the chooser's choice, in the chooser's order.
    entry.subtitles.clear();
    for (const QString &language : m_pSubtitles->Chosen())
        entry.subtitles.push_back(ToStdString(language));
}

// --- Features ------------------------------------------------------------------

CAddMovieWizardPropPage6::CAddMovieWizardPropPage6(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageFeatures, QStringLiteral("Features"))
{
    m_pFeature = NameCombo(kindFeature);
    m_pFeature->setObjectName(QStringLiteral("feature"));
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("features"));
    m_pAdd = new QPushButton(QStringLiteral("&Add"), this);
    m_pDelete = new QPushButton(QStringLiteral("&Delete"), this);
    m_pAdd->setObjectName(QStringLiteral("featureAdd"));
    m_pDelete->setObjectName(QStringLiteral("featureDelete"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Feature:"), m_pFeature);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ListWithButtons(m_pList, {m_pAdd, m_pDelete}), 1);
    // Add is enabled only while the feature text is not blank, and Delete only while the list has
    // a current row.
    connect(m_pFeature, &QComboBox::editTextChanged, this,
            [this](const QString &text) { m_pAdd->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) { m_pDelete->setEnabled(row >= 0); });
    connect(m_pAdd, &QPushButton::clicked, this, &CAddMovieWizardPropPage6::OnAdd);
    // Enter in the feature field adds it.
    connect(m_pFeature->lineEdit(), &QLineEdit::returnPressed, this, &CAddMovieWizardPropPage6::OnAdd);
    connect(m_pDelete, &QPushButton::clicked, this, &CAddMovieWizardPropPage6::OnDelete);
    m_pAdd->setEnabled(false);
    m_pDelete->setEnabled(false);
}

void CAddMovieWizardPropPage6::OnAdd()
{
    const QString feature = m_pFeature->currentText().trimmed();
    if (feature.isEmpty())
        return;
    // A feature is listed once.
    const QList<QListWidgetItem *> same = m_pList->findItems(feature, Qt::MatchFixedString);
    QListWidgetItem *item = same.isEmpty() ? new QListWidgetItem(feature, m_pList) : same.first();
    m_pList->setCurrentItem(item);
    // Clearing the field also disables Add through editTextChanged.
    m_pFeature->setCurrentIndex(-1);
    m_pFeature->setEditText(QString());
}

void CAddMovieWizardPropPage6::OnDelete()
{
    const int row = m_pList->currentRow();
    if (row < 0)
        return;
    // takeItem gives up the item, which is then freed. The current row stays at the same index or
    // moves to the last one: with three rows, deleting row 2 makes row 1 current.
    delete m_pList->takeItem(row);
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(std::min(row, m_pList->count() - 1));
}

void CAddMovieWizardPropPage6::Show(const DiscEntry &entry)
{
    // Show replaces the listed features but leaves whatever is typed in the feature field.
    m_pList->clear();
    for (const std::string &feature : entry.features)
        m_pList->addItem(ToQString(feature));
}

void CAddMovieWizardPropPage6::Take(DiscEntry &entry) const
{
    // The features are written in the list's row order.
    entry.features.clear();
    for (int i = 0; i < m_pList->count(); ++i)
        entry.features.push_back(ToStdString(m_pList->item(i)->text()));
}
