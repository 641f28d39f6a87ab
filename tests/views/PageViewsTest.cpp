// The page views and the web browser on WebEngine (offscreen): pages built
// from a small collection with the Default theme, their navigation, the
// update hint, and the browser's view interface against a server on
// 127.0.0.1.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QtTest>

#include "CollectionFixtures.h"
#include "LocalOnly.h"
#include "db/QuillDatabase.h"
#include "gui/QtStrings.h"
#include "online/Favorites.h"
#include "online/MiniBrowser.h"
#include "online/MiniBrowserChildFrame.h"
#include "online/SearchBrowser.h"
#include "query/DVDMovieQuery.h"
#include "views/DVDHtmlView.h"

using namespace quill;

namespace {

// Every request a page makes, by address, passed on to the local-only
// filter it takes the place of on its page.
class CRequestRecorder : public QWebEngineUrlRequestInterceptor {
public:
    CRequestRecorder(CLocalOnly &localOnly, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent), m_localOnly(localOnly)
    {
    }
    // Records the address first, then passes the request to the local-only filter so that its
    // blocking and its report stay in force.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        requests.append(info.requestUrl());
        m_localOnly.interceptRequest(info);
    }
    // Every address asked for, in order, for the test to inspect.
    QList<QUrl> requests;

private:
    CLocalOnly &m_localOnly;
};

// A browser view whose navigations are only recorded.
class CRecordingBrowser : public CMiniBrowser {
public:
    // Keeps the address and the body joined by a space, and loads nothing.
    void Navigate2(const std::string &url, const std::string &, const std::string &body) override
    {
        urls.push_back(url + " " + body);
    }
    std::vector<std::string> urls;
};

// One HTTP exchange at a time: keeps the request, answers with `page`.
class CLocalServer : public QTcpServer {
public:
    // Listens on the loopback address at a port the system picks; Address reads that port back.
    explicit CLocalServer(QByteArray page) : m_page(std::move(page))
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // Data may arrive in pieces, so m_request collects them until a whole request is
                // in.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    // No blank line yet means the headers are still incomplete.
                    const qsizetype end = m_request.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = m_request.left(end).toLower();
                    const qsizetype lengthAt = head.indexOf("content-length:");
                    // Fifteen is the length of content-length:, so a header line content-length:
                    // 10 gives 10; with no such header the body length is 0.
                    const int length = lengthAt < 0 ? 0 : head.mid(lengthAt + 15).split('\r').first().trimmed().toInt();
                    // Headers that end at byte 40 with a length of 10 need 40 + 4 + 10 = 54 bytes
                    // before the answer is sent.
                    if (m_request.size() < end + 4 + length)
                        return;
                    // The whole request is kept for the test, and the buffer is cleared for the
                    // next one.
                    requests.append(m_request);
                    m_request.clear();
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
                    // The answer says Connection: close and the socket closes after writing, so
                    // each request arrives on its own connection.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }
    QList<QByteArray> requests;

private:
    QByteArray m_page;
    QByteArray m_request;
};

// The inner text of the shown document's body, as a QString.
QString BodyText(CMiniBrowser &view)
{
    const IHTMLDocument2 document(view.GetHtmlDocument());
    return ToQString(IHTMLElement(document.GetBody()).GetInnerText());
}

} // namespace

class PageViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void showsDiscThenPersonFromItsLink();
    void hintRebuildsPreviewAndEveryDiscPage();
    void externalAddressClearsInternalFlag();
    void reportGoesThroughFileWithProgress();
    void browserPostsAndParsesItsPages();
    void favoritesAndSearchBar();
    void pagesGoBeforeTheirViewIsTornDown();

private:
    CDVDHtmlView *NewView(QWidget *parent = nullptr);
    bool WaitShown(CDVDHtmlView &view, const std::function<void()> &action);

    // Covers every page of the run, and cleanup reads its report.
    CLocalOnlyEverywhere m_localOnly;
    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the collection file goes before its
    // folder.
    CQuillDatabase m_db;
    PageViewSettings m_settings;
    // Disc and movie ids set by initTestCase; they are -1 until it runs.
    long m_disc = -1, m_movie = -1, m_other = -1;
};

void PageViewsTest::initTestCase()
{
    QVERIFY(CreateAndOpen(m_db, ToStdString(m_dir.filePath(QStringLiteral("pages.dvd")))));
    // Pages need a current person, and this person's name shows on the preview page.
    m_db.SetCurrentPersonId(m_db.AddListItem(kindPerson, "Me"));
    std::string title = "Heat";
    m_movie = m_db.AddMovie(title, std::string("1995"), 170, 3, -1, -1, -1, 1);
    m_disc = m_db.AddDiscFromTexts({});
    QVERIFY(m_db.LinkMovieDisc(m_movie, m_disc));
    // The first movie gets two actors with their roles; the second actor is in both movies, so his
    // page lists both.
    QVERIFY(m_db.SetCastByName(m_movie, "Al Pacino", "Vincent Hanna", 1));
    QVERIFY(m_db.SetCastByName(m_movie, "Robert De Niro", "Neil McCauley", 2));
    std::string second = "Ronin";
    const long ronin = m_db.AddMovie(second, std::string("1998"), 122, 3, -1, -1, -1, 1);
    m_other = m_db.AddDiscFromTexts({});
    QVERIFY(m_db.LinkMovieDisc(ronin, m_other));
    QVERIFY(m_db.SetCastByName(ronin, "Robert De Niro", "Sam", 1));
    m_settings.themeDirectory = QStringLiteral(QUILL_SOURCE_DIR "/res/Themes/Default");
    m_settings.noCoverImage = QStringLiteral(QUILL_SOURCE_DIR "/res/no_cover.gif");
}

// No page of a test asked for anything beyond this machine.
void PageViewsTest::cleanup()
{
    QString report;
    QVERIFY2(m_localOnly.StayedLocal(report), qPrintable(report));
}

// The caller owns the view; Cover puts it under the local-only filter.
CDVDHtmlView *PageViewsTest::NewView(QWidget *parent)
{
    auto *view = new CDVDHtmlView(m_db, m_settings, parent);
    m_localOnly.Cover(view);
    view->resize(900, 700);
    return view;
}

// Runs `action` and waits until the view has shown an internal page.
bool PageViewsTest::WaitShown(CDVDHtmlView &view, const std::function<void()> &action)
{
    QSignalSpy shown(&view, &CDVDHtmlView::pageShown);
    QSignalSpy parsed(&view, &CMiniBrowser::documentComplete);
    action();
    // A signal may fire before the spy waits, so each count is checked first; both the page being
    // shown and its document being parsed are needed before its body is read.
    return (shown.count() || shown.wait(20000)) && (parsed.count() || parsed.wait(20000));
}

void PageViewsTest::showsDiscThenPersonFromItsLink()
{
    std::unique_ptr<CDVDHtmlView> view(NewView());
    // Parented to the view, so it is deleted along with it; it replaces the filter on this page
    // and passes each request on.
    auto *recorder = new CRequestRecorder(m_localOnly.Filter(), view.get());
    view->page()->setUrlRequestInterceptor(recorder);
    QSignalSpy captions(view.get(), &CMiniBrowser::captionChanged);
    view->show();
    QVERIFY(WaitShown(*view, [&] { view->ShowDisc(-1, m_disc); }));
    QVERIFY(view->IsInternalPage());
    QCOMPARE(view->GetDiscId(), m_disc);
    QCOMPARE(view->GetMovieId(), m_movie);
    QVERIFY(BodyText(*view).contains(QStringLiteral("Vincent Hanna")));
    // The caption follows the disc's title.
    QVERIFY(captions.count() && captions.last().first().toString() == QStringLiteral("Heat"));
    const QString link = QString::fromLatin1(kInternalPrefix) + QStringLiteral("actor/name/Robert%20De%20Niro");
    // The disc page carries the actor link in upper-case HTML.
    QVERIFY(view->GetShownHtml().contains(QStringLiteral("HREF=\"") + link + QLatin1Char('"')));

    // The person page, reached as a click on the link would reach it.
    QVERIFY(WaitShown(*view, [&] { view->ShowAddress(link); }));
    // The address asked for is kept exactly as given.
    QCOMPARE(view->GetLastRequested(), ToStdString(link));
    QCOMPARE(view->GetListKind(), kindActor);
    QVERIFY(view->GetItemId() != -1);
    // A person page belongs to no disc.
    QCOMPARE(view->GetDiscId(), -1L);
    const QString text = BodyText(*view);
    QVERIFY2(text.contains(QStringLiteral("Robert De Niro")) && text.contains(QStringLiteral("Ronin")),
             qPrintable(text));

    // An unknown name shows nothing new.
    const QString before = view->GetShownHtml();
    // Only the item id changes, back to -1, and it is polled because the change need not be
    // immediate.
    view->ShowAddress(QString::fromLatin1(kInternalPrefix) + QStringLiteral("actor/name/Nobody"));
    QTRY_VERIFY(view->GetItemId() == -1);
    QCOMPARE(view->GetShownHtml(), before);
    QVERIFY(BodyText(*view).contains(QStringLiteral("Ronin")));

    // Nothing ever asked the internal host, and the recorder did see the
    // pages' own requests.
    QVERIFY(!recorder->requests.isEmpty());
    // The internal pages are served inside the program, never as requests to the internal host.
    for (const QUrl &url : recorder->requests)
        QVERIFY2(url.host() != QUrl(QString::fromLatin1(kInternalPrefix)).host(), qPrintable(url.toString()));
}

void PageViewsTest::hintRebuildsPreviewAndEveryDiscPage()
{
    CDiscPreviewView preview(m_db, m_settings);
    QSignalSpy previewCaptions(&preview, &CMiniBrowser::captionChanged);
    // The preview first shows the page for the update hint with no disc, which names the current
    // person.
    QVERIFY(WaitShown(preview, [&] { preview.OnUpdate(0); }));
    QVERIFY(BodyText(preview).contains(QStringLiteral("Me")));
    QVERIFY(WaitShown(preview, [&] { preview.ShowDisc(-1, m_other); }));
    std::unique_ptr<CDVDHtmlView> first(NewView()), second(NewView());
    QVERIFY(WaitShown(*first, [&] { first->ShowDisc(-1, m_disc); }));
    QVERIFY(WaitShown(*second, [&] { second->ShowDisc(-1, m_other); }));
    // The cast change made below is not there yet.
    QVERIFY(!BodyText(preview).contains(QStringLiteral("Jean Reno")));

    std::string ronin = "Ronin";
    const long roninMovie = m_db.MovieSet().FindMovieByTitle(ronin);
    QVERIFY(m_db.SetCastByName(roninMovie, "Jean Reno", "Vincent", 2));
    QVERIFY(m_db.SetCastByName(m_movie, "Val Kilmer", "Chris", 3));
    // One update per view; each view must show its page again with the new cast.
    for (CDVDHtmlView *view : std::initializer_list<CDVDHtmlView *>{&preview, first.get(), second.get()})
        QVERIFY(WaitShown(*view, [&] { view->OnUpdate(102); }));
    QVERIFY(BodyText(preview).contains(QStringLiteral("Jean Reno")));
    QVERIFY(BodyText(*first).contains(QStringLiteral("Val Kilmer")));
    QVERIFY(BodyText(*second).contains(QStringLiteral("Jean Reno")));
    // Rebuilding the preview never changed its caption.
    QCOMPARE(previewCaptions.count(), 0);
}

void PageViewsTest::externalAddressClearsInternalFlag()
{
    std::unique_ptr<CDVDHtmlView> view(NewView());
    QVERIFY(WaitShown(*view, [&] { view->ShowDisc(-1, m_disc); }));
    const QString file = m_dir.filePath(QStringLiteral("outside.html"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("<html><body><p>Outside page</p></body></html>");
    out.close();
    QSignalSpy parsed(view.get(), &CMiniBrowser::documentComplete);
    // A local file, outside the internal pages.
    view->ShowAddress(QUrl::fromLocalFile(file).toString());
    QVERIFY(parsed.wait(20000));
    QVERIFY(!view->IsInternalPage());
    QVERIFY(BodyText(*view).contains(QStringLiteral("Outside page")));
    // A reload is asked for in the update itself, and the view reports its
    // start once the events already posted are handled: none was asked for.
    QSignalSpy loads(view.get(), &QWebEngineView::loadStarted);
    // Handles posted events in three rounds, so that a load started by the update would already
    // show in the spy.
    const auto handlePosted = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    view->OnUpdate(102);
    handlePosted();
    // An update leaves an outside page as it is.
    QCOMPARE(loads.count(), 0);
    QCOMPARE(view->url(), QUrl::fromLocalFile(file));
    // The same check sees a reload: the address asked for again.
    view->ShowAddress(QUrl::fromLocalFile(file).toString());
    handlePosted();
    QCOMPARE(loads.count(), 1);
    QVERIFY(parsed.wait(20000));
}

void PageViewsTest::reportGoesThroughFileWithProgress()
{
    std::unique_ptr<CDVDHtmlView> view(NewView());
    QSignalSpy captions(view.get(), &CMiniBrowser::captionChanged);
    // A report is written to a file, and the view then loads that file.
    QVERIFY(WaitShown(*view, [&] { view->ShowQuery(std::make_unique<CDVDMovieQuery>(&m_db)); }));
    // In a folder of the view's own, never at a name anyone could take
    // first in the shared temporary directory.
    const QFileInfo report(view->GetReportPath());
    const QFileInfo folder(report.absolutePath());
    QCOMPARE(report.fileName(), QStringLiteral("report.html"));
    // The folder is not the shared temp folder itself but lies somewhere under it.
    QVERIFY(folder.absoluteFilePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY(folder.absoluteFilePath().startsWith(QFileInfo(QDir::tempPath()).absoluteFilePath() + QLatin1Char('/')));
    QCOMPARE(folder.ownerId(), report.ownerId());
    QVERIFY(!folder.isSymLink());
    // No group or other permission bit is set on the folder.
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                     QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    QCOMPARE(view->url(), QUrl::fromLocalFile(view->GetReportPath()));
    std::unique_ptr<CDVDHtmlView> other(NewView());
    QVERIFY(WaitShown(*other, [&] { other->ShowQuery(std::make_unique<CDVDMovieQuery>(&m_db)); }));
    // Each view gets its own report file.
    QVERIFY(other->GetReportPath() != view->GetReportPath());
    const QString text = BodyText(*view);
    QVERIFY(text.indexOf(QStringLiteral("Heat")) >= 0);
    // The first movie is listed before the second.
    QVERIFY(text.indexOf(QStringLiteral("Heat")) < text.indexOf(QStringLiteral("Ronin")));
    QStringList seen;
    for (const QList<QVariant> &caption : captions)
        seen << caption.first().toString();
    // While the report is made the captions show progress, and then the report's title.
    QVERIFY2(seen.contains(QStringLiteral("Generating report - 50%")) &&
                 seen.contains(QStringLiteral("Discs At a Glance")),
             qPrintable(seen.join(QLatin1Char('|'))));
}

void PageViewsTest::browserPostsAndParsesItsPages()
{
    // The page sent for every request, with a title the frame should pick up.
    CLocalServer server("<html><head><title>Found</title></head><body><H1>Result page</H1></body></html>");
    QVERIFY(server.isListening());
    CMiniBrowserChildFrame frame(nullptr, m_dir.filePath(QStringLiteral("fav.xbel")));
    CMiniBrowser *browser = frame.GetBrowser();
    QSignalSpy complete(browser, &CMiniBrowser::documentComplete);
    const std::string address = ToStdString(server.Address()) + "search";
    // A form post to the local server, with the form header and the body given.
    browser->Navigate2(address, CHtmlView::kFormHeader, "q=heat&x=1");
    // Queued: nothing has started inside the call.
    QCOMPARE(browser->url(), QUrl());
    QVERIFY(complete.wait(20000));
    // The signal's second argument is true for this page.
    QCOMPARE(complete.last().at(1).toBool(), true);
    // The page's request (the engine may ask for an icon as well).
    QByteArray request;
    for (const QByteArray &seen : server.requests)
        if (seen.startsWith("POST "))
            request = seen;
    // On failure, the first request received is printed.
    QVERIFY2(request.startsWith("POST /search"), server.requests.value(0).constData());
    QVERIFY(request.toLower().contains("content-type: application/x-www-form-urlencoded"));
    QVERIFY(request.endsWith("q=heat&x=1"));
    QCOMPARE(browser->GetLocationURL(), address);
    const IHTMLDocument2 document(browser->GetHtmlDocument());
    // The parsed document keeps the heading as the server sent it.
    QVERIFY(SerializeHtmlDocument(document.GetDispatch()).find("<H1>Result page</H1>") != std::string::npos);
    // The address shows as the first entry in the address bar.
    QCOMPARE(frame.GetAddressBar()->itemText(0), ToQString(address));
    // No padlock shows for a plain http address.
    QVERIFY(!frame.GetPadlock()->isVisibleTo(&frame));
    // The frame's title follows the page's title.
    QCOMPARE(frame.windowTitle(), QStringLiteral("Found"));
}

void PageViewsTest::favoritesAndSearchBar()
{
    // A subfolder that does not exist yet.
    const QString path = m_dir.filePath(QStringLiteral("sub/favorites.xbel"));
    {
        CMiniBrowserChildFrame frame(nullptr, path);
        // A title and an address with characters that need escaping in the favourites file.
        QVERIFY(frame.AddFavorite(QStringLiteral("Films & <more>"), QStringLiteral("http://127.0.0.1:1/a?b=1&c=2")));
    }
    // Read back from the file after the frame is gone, and both strings come back unchanged.
    CFavorites favorites(path);
    favorites.Load();
    QCOMPARE(favorites.GetFavorites().size(), 1);
    QCOMPARE(favorites.GetFavorites().first().title, QStringLiteral("Films & <more>"));
    QCOMPARE(favorites.GetFavorites().first().address, QStringLiteral("http://127.0.0.1:1/a?b=1&c=2"));

    QComboBox history;
    history.setEditable(true);
    history.addItems({QStringLiteral("Brazil"), QStringLiteral("heat")});
    // Typed text that equals an existing entry except for case.
    history.setEditText(QStringLiteral("Heat"));
    CRecordingBrowser browser;
    // The search goes through whichever browser the factory returns.
    QVERIFY(RunSearchBarGo(
        &history, QStringLiteral("imdb"), [&]() -> CMiniBrowser * { return &browser; }, nullptr));
    // The typed text replaced the entry that differed only in case and moved to the top: two
    // entries, with the new one first.
    QCOMPARE(history.count(), 2);
    QCOMPARE(history.itemText(0), QStringLiteral("Heat"));
    QCOMPARE(history.itemText(1), QStringLiteral("Brazil"));
    // One navigation, whose address carries the typed text.
    QCOMPARE(browser.urls.size(), size_t(1));
    QVERIFY2(QString::fromStdString(browser.urls.front()).contains(QStringLiteral("Heat")),
             browser.urls.front().c_str());
}

// The engine reaches for a page's view while the page goes: a page must not
// be left to go as a child of a view already torn down to a plain widget.
void PageViewsTest::pagesGoBeforeTheirViewIsTornDown()
{
    // A bare view, not under the local-only filter, loaded from inline HTML.
    auto *view = new CMiniBrowser;
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    view->setHtml(QStringLiteral("<html><body>shown</body></html>"));
    QVERIFY(loaded.wait(20000));
    QStringList whole;
    // When the page is destroyed, this records whether its view still casts to a QWebEngineView;
    // it would not once the view's own destructor had run.
    connect(view->page(), &QObject::destroyed, this,
            [&whole, view] { whole << QString::number(qobject_cast<QWebEngineView *>(view) != nullptr); });
    delete view;
    // Exactly one record, and it is 1: the page went while the view was still whole.
    QCOMPARE(whole, QStringList{QStringLiteral("1")});
}

int main(int argc, char **argv)
{
    // Keeps any platform set from outside, and uses offscreen otherwise.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Set before the application object exists, so it is in place when WebEngine starts.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    PageViewsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PageViewsTest.moc"
