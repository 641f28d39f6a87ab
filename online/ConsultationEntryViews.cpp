/*
 * Builds the two job-entry tabs of the consultation window and turns what the user picks into
 * signals. The add tab reads a title, a format, one of four status radio buttons and a site, then
 * emits addJob. The update tab lists the movies handed to SetMovies, lets the user select rows
 * directly or through the selection aid, and emits updateJobs with copies of the selected movies.
 * Both tabs pass the site as the name stored in the site item's data, not the text shown.
 */
#include "online/ConsultationEntryViews.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "filter/Vendor.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "shell/BrowserRetrieval.h"

namespace {

// Sites are listed by display name and remember their vendor name.
QComboBox *MakeSiteBox(const QStringList &sites)
{
    // Each item shows the vendor's display name when FindVendor knows the site, else the site
    // itself; the site string is kept as item data, which both OnAdd methods read back.
    auto *box = new QComboBox;
    for (const QString &site : sites) {
        const CVendor *vendor = FindVendor(ToStdString(site).c_str());
        box->addItem(vendor ? ToQString(vendor->m_strDisplayName) : site, site);
    }
    return box;
}

QPushButton *AddToQueueButton()
{
    // The '&' makes Alt+A the button's shortcut.
    auto *button = new QPushButton(QStringLiteral("<< &Add to queue"));
    button->setObjectName(QStringLiteral("AddToQueue"));
    return button;
}

} // namespace

CConsultationAddMovieView::CConsultationAddMovieView(const QStringList &mediaNames, const QStringList &sites,
                                                     QWidget *parent)
    : QWidget(parent)
{
    m_pTitle = new QLineEdit;
    m_pFormat = new QComboBox;
    m_pFormat->addItems(mediaNames);
    m_pStatus = new QButtonGroup(this);
    auto *statusRow = new QHBoxLayout;
    const char *const choices[] = {"O&wned", "O&rdered", "&Wishlist", "&Unclassified"};
    // Button ids are the indices 0 to 3 of choices, and checkedId() later sends that id as the
    // status.
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(choices[i]));
        m_pStatus->addButton(radio, i);
        statusRow->addWidget(radio);
    }
    // quill::jobUnclassified is used as a button id, so it must be one of 0 to 3, or button()
    // returns null.
    m_pStatus->button(quill::jobUnclassified)->setChecked(true);
    m_pSite = MakeSiteBox(sites);
    m_pAdd = AddToQueueButton();

    auto *form = new QFormLayout;
    auto *titleLabel = new QLabel(QStringLiteral("Movie &title"));
    titleLabel->setBuddy(m_pTitle);
    form->addRow(titleLabel, m_pTitle);
    auto *formatLabel = new QLabel(QStringLiteral("&Format"));
    formatLabel->setBuddy(m_pFormat);
    form->addRow(formatLabel, m_pFormat);
    form->addRow(QString(), statusRow);
    form->addRow(QStringLiteral("Consult"), m_pSite);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pAdd, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(m_pAdd, &QPushButton::clicked, this, &CConsultationAddMovieView::OnAdd);
    // Pressing Return in the title field adds the job just as the button does.
    connect(m_pTitle, &QLineEdit::returnPressed, this, &CConsultationAddMovieView::OnAdd);
}

void CConsultationAddMovieView::OnAdd()
{
    const QString title = m_pTitle->text().trimmed();
    // A title that is blank after trimming adds nothing and returns focus to the field.
    if (title.isEmpty()) {
        ShowNotice(this, QMessageBox::Information, QString(), QString::fromLatin1(quill::kEnterTitleFirst));
        m_pTitle->setFocus();
        return;
    }
    // The site sent is the item's stored name; the format is the text shown.
    emit addJob(title, m_pSite->currentData().toString(), m_pFormat->currentText(), m_pStatus->checkedId());
    // Cleared after the signal, so the next title can be typed at once.
    m_pTitle->clear();
    m_pTitle->setFocus();
}

CConsultationUpdateMovieFormView::CConsultationUpdateMovieFormView(const QStringList &sites, QWidget *parent)
    : QWidget(parent)
{
    m_pUpdate = new QComboBox;
    m_pUpdate->addItems({QStringLiteral("all fields"), QStringLiteral("empty fields"), QStringLiteral("movie details"),
                         QStringLiteral("disc details"), QStringLiteral("cover art"), QStringLiteral("synopsis"),
                         QStringLiteral("(ask me afterwards)")});
    m_pSite = MakeSiteBox(sites);
    m_pSelect = new QComboBox;
    // The position of each item is the index SelectBy receives, so this order must match the
    // chosen array there.
    m_pSelect->addItems({QStringLiteral("all"), QStringLiteral("none"), QStringLiteral("owned"),
                         QStringLiteral("ordered"), QStringLiteral("wishlist"), QStringLiteral("DVDs"),
                         QStringLiteral("laserdiscs")});
    m_pAdd = AddToQueueButton();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pAdd);
    row->addWidget(new QLabel(QStringLiteral("Update")));
    row->addWidget(m_pUpdate);
    row->addWidget(new QLabel(QStringLiteral("from")));
    row->addWidget(m_pSite);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Select")));
    row->addWidget(m_pSelect);
}

CConsultationUpdateMovieView::CConsultationUpdateMovieView(const QStringList &sites, QWidget *parent) : QWidget(parent)
{
    m_pList = new QTreeWidget;
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHeaderLabels({QStringLiteral("Movie title"), QStringLiteral("Format")});
    m_pList->setColumnWidth(0, 260);
    m_pForm = new CConsultationUpdateMovieFormView(sites);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pForm);
    layout->addWidget(m_pList, 1);
    connect(m_pForm->AddButton(), &QPushButton::clicked, this, &CConsultationUpdateMovieView::OnAdd);
    // activated passes the aid's index even when the same entry is picked again, so an aid can be
    // reapplied.
    connect(m_pForm->SelectBox(), &QComboBox::activated, this, &CConsultationUpdateMovieView::SelectBy);
}

void CConsultationUpdateMovieView::SetMovies(std::vector<quill::CMovieDisc> movies)
{
    // Rows are built in the order of m_movies, so row i stands for m_movies[i]; SelectBy and OnAdd
    // rely on this.
    m_movies = std::move(movies);
    m_pList->clear();
    for (const quill::CMovieDisc &movie : m_movies)
        new QTreeWidgetItem(m_pList, {ToQString(movie.title), ToQString(movie.media)});
}

void CConsultationUpdateMovieView::SelectBy(int aid)
{
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        const quill::CMovieDisc &movie = m_movies[static_cast<size_t>(i)];
        const int format = quill::DiscFormatOfMedia(movie.media);
        // Indexed by the aid: for aid 2 ("owned") a row is selected when movie.owned is set, and
        // DiscFormatOfMedia results 0 and 1 answer "DVDs" and "laserdiscs".
        const bool chosen[] = {true, false, movie.owned, movie.ordered, movie.wished, format == 0, format == 1};
        // An aid outside 0 to 6 deselects every row.
        m_pList->topLevelItem(i)->setSelected(aid >= 0 && aid < 7 && chosen[aid]);
    }
}

void CConsultationUpdateMovieView::OnAdd()
{
    std::vector<quill::CMovieDisc> chosen;
    // Selected movies are copied out, so the signal does not hand on references into m_movies.
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->isSelected())
            chosen.push_back(m_movies[static_cast<size_t>(i)]);
    // Nothing is emitted when no row is selected.
    if (!chosen.empty())
        emit updateJobs(chosen, m_pForm->SiteBox()->currentData().toString());
}

CConsultationQueueAddView::CConsultationQueueAddView(const QStringList &mediaNames, const QStringList &sites,
                                                     QWidget *parent)
    : QTabWidget(parent),
      m_pAdd(new CConsultationAddMovieView(mediaNames, sites)),
      m_pUpdate(new CConsultationUpdateMovieView(sites))
{
    // addTab reparents both views to this tab widget.
    addTab(m_pAdd, QStringLiteral("Add Movie - Specify"));
    addTab(m_pUpdate, QStringLiteral("Update Movie"));
}
