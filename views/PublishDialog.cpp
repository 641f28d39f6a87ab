/*
 * The Publish dialog offers four fixed sets of discs plus, when given one, the explorer's chosen
 * list, along with a theme, a target folder and a page size; the folder and page size are read
 * from and kept in QSettings. OnPublish turns the answers into the core's publish options, runs
 * PublishSite under a cancellable progress dialog fed through the options' progress callback, and
 * reports the result, offering to open the written index.html. ScaleCoverFile is handed to the
 * core to shrink cover pictures.
 */
#include "views/PublishDialog.h"

#include <algorithm>

#include "gui/FileDialogs.h"
#include "gui/ModalDialog.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QUrl>

#include "db/UserMessages.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "pages/SitePublisher.h"
#include "query/ExplorerNodes.h"
#include "shell/PreferenceRules.h"
#include "views/PageSettings.h"

namespace {

// The last folder and page size, kept for the next publish.
const char kPublishFolderKey[] = "1.0/publishfolder";
// Both keys give the defaults when the dialog opens and are written only when it is accepted.
const char kPublishPageSizeKey[] = "1.0/publishpagesize";

} // namespace

CPublishDialog::CPublishDialog(const QStringList &themes, const QString &theme, const PublishNode *node,
                               QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Publish"));
    m_nodes = {{quill::nodeMyCollection, {}, QStringLiteral("My Collection")},
               {quill::nodeWishlist, {}, QStringLiteral("Wishlist")},
               {quill::nodeOrdered, {}, QStringLiteral("Ordered")},
               {quill::nodeAll, {}, QStringLiteral("All")}};
    // The explorer's chosen list, unless it is one of the four already offered.
    const bool fixed =
        node && node->value.isEmpty() &&
        std::any_of(m_nodes.begin(), m_nodes.end(), [&](const PublishNode &n) { return n.flags == node->flags; });
    // The given node is appended only when it has flags, none of the empty-list flags, and is not
    // one of the four with an empty value; a node with the wishlist's flags and no value is
    // already offered, so nothing is added.
    if (node && node->flags != 0 && !(node->flags & quill::kEmptyListFlags) && !fixed)
        m_nodes.append(*node);
    m_pWhat = new QComboBox(this);
    for (const PublishNode &choice : m_nodes)
        m_pWhat->addItem(choice.caption);
    // An appended node is preselected as the fifth entry; otherwise the first, My Collection,
    // stays current.
    if (m_nodes.size() > 4)
        m_pWhat->setCurrentIndex(4);

    m_pTheme = new QComboBox(this);
    m_pTheme->addItems(themes);
    m_pTheme->setCurrentText(theme);

    QSettings settings;
    m_pFolder = new QLineEdit(this);
    // With no kept folder, the default is "My Discs" inside the user's Documents folder.
    m_pFolder->setText(settings
                           .value(QString::fromLatin1(kPublishFolderKey),
                                  QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                      .filePath(QStringLiteral("My Discs")))
                           .toString());
    m_pFolder->setMinimumWidth(320);
    auto *browse = new QPushButton(QStringLiteral("&Browse..."), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = quill::AskExistingDirectory(this, QStringLiteral("Publish to"), m_pFolder->text());
        // A cancelled folder dialog leaves the typed folder as it was.
        if (!chosen.isEmpty())
            m_pFolder->setText(chosen);
    });
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_pFolder, 1);
    folderRow->addWidget(browse);

    m_pPageSize = new QSpinBox(this);
    // The page size stays between 1 and 10000 discs, 100 by default.
    m_pPageSize->setRange(1, 10000);
    m_pPageSize->setValue(settings.value(QString::fromLatin1(kPublishPageSizeKey), 100).toInt());
    m_pPageSize->setSuffix(QStringLiteral(" discs a page"));

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("&What:"), m_pWhat);
    form->addRow(QStringLiteral("&Theme:"), m_pTheme);
    auto *folderLabel = new QLabel(QStringLiteral("&Folder:"), this);
    folderLabel->setBuddy(m_pFolder);
    form->addRow(folderLabel, folderRow);
    form->addRow(QStringLiteral("&Index pages of:"), m_pPageSize);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Publish"));
    // The folder and page size are saved only on Publish, so a cancelled dialog leaves the earlier
    // values.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        QSettings kept;
        kept.setValue(QString::fromLatin1(kPublishFolderKey), Folder());
        kept.setValue(QString::fromLatin1(kPublishPageSizeKey), PageSize());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// QList::value returns a default-constructed node for an index out of range.
PublishNode CPublishDialog::Chosen() const { return m_nodes.value(m_pWhat->currentIndex()); }
QString CPublishDialog::Theme() const { return m_pTheme->currentText(); }
// Leading and trailing spaces are dropped, both for saving and for publishing.
QString CPublishDialog::Folder() const { return m_pFolder->text().trimmed(); }
int CPublishDialog::PageSize() const { return m_pPageSize->value(); }

bool ScaleCoverFile(const std::string &source, const std::string &target, int maxWidth)
{
    QImageReader reader(ToQString(source));
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Only a wider picture is scaled, keeping its aspect ratio: 1200x900 with maxWidth 300 becomes
    // 300x225; a 3000x5 strip becomes 300x1, since the height never drops below 1.
    if (size.isValid() && size.width() > maxWidth)
        reader.setScaledSize(QSize(maxWidth, std::max(1, size.height() * maxWidth / size.width())));
    const QImage image = reader.read();
    // An unreadable source returns false and writes nothing.
    if (image.isNull())
        return false;
    // The format follows the target's file suffix; 88 is the quality passed to the writer.
    return image.save(ToQString(target), nullptr, 88);
}

void OnPublish(CQuillDoc *doc, IUserMessages &messages, QWidget *parent, const PublishNode *node)
{
    const CQuillSettings &settings = QuillSettings();
    QStringList themes;
    for (const std::string &theme : ListThemes(ToStdString(settings.GetThemesDirectory())))
        themes << ToQString(theme);
    CModalDialog<CPublishDialog> asked(themes, settings.GetTheme(), node, parent);
    if (asked.Exec() != QDialog::Accepted)
        return;
    CPublishDialog &dialog = *asked;

    const PublishNode chosen = dialog.Chosen();
    const PageViewSettings pageSettings = CurrentPageViewSettings();
    quill::PublishOptions options;
    options.nodeFlags = chosen.flags;
    options.nodeValue = ToStdString(chosen.value);
    options.caption = ToStdString(chosen.caption);
    options.themeDirectory = ThemeDirectory(ToStdString(settings.GetProgramDirectory()), ToStdString(dialog.Theme()));
    options.noCoverImage = ToStdString(pageSettings.noCoverImage);
    // As for the pages, a missing date formatter falls back to the system short date.
    options.formatDate = pageSettings.formatDate ? pageSettings.formatDate : quill::DateFormatter(FormatShortDate);
    options.targetDirectory = ToStdString(dialog.Folder());
    options.pageSize = dialog.PageSize();
    options.scaleCover = ScaleCoverFile;

    // The window they belong to may close while events are let through:
    // publishing then stops as if cancelled and nothing more is shown.
    CModalDialog<QProgressDialog> shown(QStringLiteral("Publishing..."), QStringLiteral("Cancel"), 0, 0, parent);
    QProgressDialog &progress = *shown;
    progress.setWindowTitle(QStringLiteral("Publish"));
    progress.setMinimumDuration(300);
    // The callback's return tells the core whether to go on: false once the window is gone or
    // Cancel was pressed.
    options.progress = [&](long done, long total) {
        if (shown.Gone())
            return false;
        progress.setMaximum(static_cast<int>(total));
        // Done is clamped to total, so the bar never passes its maximum.
        progress.setValue(static_cast<int>(std::min(done, total)));
        progress.setLabelText(QStringLiteral("Publishing %1 of %2 discs...").arg(done).arg(total));
        QCoreApplication::processEvents();
        return !shown.Gone() && !progress.wasCanceled();
    };
    const quill::PublishResult result = quill::PublishSite(doc->GetDatabase(), options);
    // Either dialog may have been destroyed while events ran; then neither `progress` nor `dialog`
    // may be used, so the function returns.
    if (shown.Gone() || asked.Gone())
        return;
    // The progress dialog is reset before any message, so it no longer shows behind it.
    progress.reset();
    if (result.cancelled) {
        messages.ShowMessage("Publishing was cancelled; the folder is as it was.", "Publish",
                             IUserMessages::iconInformation);
        return;
    }
    if (!result.ok) {
        messages.ShowMessage(result.error, "Publish", IUserMessages::iconWarning);
        return;
    }
    const QString index = QDir(dialog.Folder()).filePath(QStringLiteral("index.html"));
    // Only a Yes opens the folder's index.html through the desktop's URL handler.
    if (messages.AskYesNo(
            ToStdString(QStringLiteral("Published %1 discs to \"%2\" (%3 files written, %4 unchanged).\n\n"
                                       "Open the site in the web browser?")
                            .arg(result.discs)
                            .arg(dialog.Folder())
                            .arg(result.written.size())
                            .arg(result.kept.size())),
            false, "Publish"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(index));
}
