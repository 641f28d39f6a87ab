// Nothing a page asks for may leave this machine: any request but to
// 127.0.0.1, data: and about: (and the schemes and hosts named) is blocked
// and noted, so a test that makes a web view fails on it.
#pragma once

#include <QApplication>
#include <QChildEvent>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

class CLocalOnly : public QWebEngineUrlRequestInterceptor {
public:
    explicit CLocalOnly(QStringList alsoAllowed = {}, QStringList alsoAllowedHosts = {})
        : m_alsoAllowed(std::move(alsoAllowed)), m_alsoAllowedHosts(std::move(alsoAllowedHosts))
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        if (url.host() != QLatin1String("127.0.0.1") && scheme != QLatin1String("data") &&
            scheme != QLatin1String("about") && !m_alsoAllowed.contains(scheme) &&
            !m_alsoAllowedHosts.contains(url.host(), Qt::CaseInsensitive)) {
            blocked.append(url);
            info.block(true);
        }
    }
    // The blocked addresses, one a line, for a failure message.
    QString Report() const
    {
        QStringList lines;
        for (const QUrl &url : blocked)
            lines.append(url.toString());
        return QStringLiteral("requests that would leave this machine:\n") + lines.join(QLatin1Char('\n'));
    }
    QList<QUrl> blocked;

private:
    QStringList m_alsoAllowed;
    QStringList m_alsoAllowedHosts;
};

// The filter on every page a test program makes: on the default profile
// (browsers, page views, printing, the queue; a page view's own guard runs
// after it), and on the page of every web view of another profile as the
// view is made. Test programs check `Filter().blocked`
// after each test. Pages read from files and the program's resources pass,
// as do the page views' own addresses, which never reach the network.
class CLocalOnlyEverywhere : public QObject {
public:
    CLocalOnlyEverywhere()
        : m_filter({QStringLiteral("file"), QStringLiteral("qrc")}, {QStringLiteral("dvdquill-page")})
    {
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&m_filter);
        qApp->installEventFilter(this);
    }
    ~CLocalOnlyEverywhere() override
    {
        qApp->removeEventFilter(this);
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);
    }
    CLocalOnly &Filter() { return m_filter; }
    // True when no page asked beyond this machine since the last call; the
    // report names what was asked.
    bool StayedLocal(QString &report)
    {
        report = m_filter.Report();
        const bool local = m_filter.blocked.isEmpty();
        m_filter.blocked.clear();
        return local;
    }
    // Puts the filter on the view's page now, when its profile is not the
    // default one (a view a test makes itself and loads at once).
    // A page covered once keeps what it has since: a test may put a filter
    // of its own on it that passes requests on to this one.
    void Cover(QWebEngineView *view)
    {
        if (!view || !view->page() || view->page()->profile() == QWebEngineProfile::defaultProfile() ||
            m_covered.contains(view->page()))
            return;
        QWebEnginePage *page = view->page();
        m_covered.insert(page);
        connect(page, &QObject::destroyed, this, [this, page] { m_covered.remove(page); });
        page->setUrlRequestInterceptor(&m_filter);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A view's page is made in the view's constructor: once that is done
        // (the next turn of the event loop, before any page is loaded), the
        // page gets the filter.
        if (event->type() == QEvent::ChildAdded)
            if (auto *view = qobject_cast<QWebEngineView *>(watched)) {
                QPointer<QWebEngineView> alive(view);
                QMetaObject::invokeMethod(
                    this, [this, alive] { Cover(alive); }, Qt::QueuedConnection);
            }
        return false;
    }

private:
    CLocalOnly m_filter;
    QSet<QWebEnginePage *> m_covered;
};
