/*
 * Builds the about dialog: a card picture, the program's name and version, the web address (as a
 * link or as plain text), and a table with one file/version row per entry from MakeAboutFileRows.
 * The library rows are found by asking the dynamic loader which file holds a function from each
 * library (Trim from the text utilities, ParseHtmlDocument from the HTML parser), so they name the
 * files that were actually loaded. The table's height is fixed to fit its rows exactly. The
 * layout's fixed-size constraint keeps the whole dialog at its natural size.
 */
#include "app/AboutDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QUrl>

#include <dlfcn.h>

#include "app/SplashWindow.h"
#include "filter/TextUtil.h"
#include "gui/QtStrings.h"
#include "html/HtmlDocument.h"
#include "shell/ProgramVersions.h"

namespace {

// The file the running program loaded a function from.
std::string LoadedFileOf(const void *function)
{
    // dladdr reports the loaded object that contains the address. A zero return or a null file
    // name gives an empty string, and that empty string is passed on to MakeAboutFileRows as it
    // is.
    Dl_info info{};
    return ::dladdr(function, &info) && info.dli_fname ? std::string(info.dli_fname) : std::string();
}

} // namespace

CAboutDialog::CAboutDialog(const QString &webAddress, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About quill"));

    auto *picture = new QLabel(this);
    // The card is scaled to 96 pixels high with smooth filtering, and its width follows the card's
    // aspect ratio.
    picture->setPixmap(CSplashWindow::DrawCard().scaledToHeight(96, Qt::SmoothTransformation));
    auto *name = new QLabel(QString::fromUtf8(kProgramName), this);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    name->setFont(bold);
    auto *version = new QLabel(ToQString(AboutVersionText(QUILL_VERSION)), this);

    auto *link = new QLabel(this);
    // An empty result means the setting is not usable as a link. In that case the raw setting is
    // shown as escaped plain text and has no click handler.
    const QString address = ToQString(AboutLinkAddress(ToStdString(webAddress)));
    if (address.isEmpty()) {
        link->setText(webAddress.toHtmlEscaped());
    } else {
        // Both the href and the visible text are HTML-escaped, so quotes or angle brackets in the
        // address cannot break the markup.
        link->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The label is not set to open links itself, so the activation signal opens the address
        // through the desktop. The address is captured by value, so the click opens exactly what
        // was shown.
        connect(link, &QLabel::linkActivated, this, [address] { QDesktopServices::openUrl(QUrl(address)); });
    }

    m_pFiles = new QTreeWidget(this);
    m_pFiles->setRootIsDecorated(false);
    m_pFiles->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Version")});
    m_pFiles->header()->resizeSection(0, 200);
    m_pFiles->header()->resizeSection(1, 100);
    m_pFiles->header()->setStretchLastSection(true);
    // Taking the address of one function from each library lets dladdr name that library's loaded
    // file. The casts turn function pointers into the plain pointer dladdr takes.
    const auto rows = MakeAboutFileRows(QUILL_VERSION, LoadedFileOf(reinterpret_cast<const void *>(&quilltext::Trim)),
                                        LoadedFileOf(reinterpret_cast<const void *>(&ParseHtmlDocument)));
    for (const AboutFileRow &row : rows)
        new QTreeWidgetItem(m_pFiles, {ToQString(row.file), ToQString(row.version)});
    // The table height is the header plus the first row's height times the row count, plus both
    // frame borders and 4 pixels of slack. With a 24-pixel header, three 20-pixel rows and a
    // 1-pixel frame, that is 24 + 60 + 2 + 4 = 90.
    const int rowHeight = m_pFiles->sizeHintForRow(0);
    m_pFiles->setFixedHeight(m_pFiles->header()->sizeHint().height() + rowHeight * int(rows.size()) +
                             2 * m_pFiles->frameWidth() + 4);
    // The two columns are 200 and 100 pixels wide, so 300 plus the frames and slack lets both
    // columns fit.
    m_pFiles->setMinimumWidth(300 + 2 * m_pFiles->frameWidth() + 4);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    // The picture spans the name, version and link rows in column 0. The file table and the button
    // box span both columns below it.
    layout->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(link, 2, 1, Qt::AlignTop);
    layout->addWidget(m_pFiles, 3, 0, 1, 2);
    layout->addWidget(buttons, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
