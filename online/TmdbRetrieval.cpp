/*
 * Carries TMDb lookups over Qt networking. CTmdbTransport runs one GET or one timed wait at a time
 * and reports it as answered or waited; starting either one calls Stop first, which drops the
 * earlier one without a signal. CTmdbRetrieval feeds each answer and each finished wait into its
 * CLookup. It then follows the step the lookup returns: fetch, wait, offer choices, finish or
 * fail. Choose is accepted only while choices are pending.
 */
#include "online/TmdbRetrieval.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "gui/QtStrings.h"

using quill::tmdb::Answer;
using quill::tmdb::CLookup;

CTmdbTransport::CTmdbTransport(QObject *parent) : QObject(parent), m_pNetwork(new QNetworkAccessManager(this))
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &CTmdbTransport::waited);
}

CTmdbTransport::~CTmdbTransport() { Stop(); }

void CTmdbTransport::Stop()
{
    m_wait.stop();
    if (m_pReply) {
        // Disconnecting before abort keeps the abort's finished signal away from OnReply, so a
        // stopped request emits nothing.
        m_pReply->disconnect(this);
        m_pReply->abort();
        m_pReply->deleteLater();
        m_pReply = nullptr;
    }
}

void CTmdbTransport::Wait(int seconds)
{
    Stop();
    // The seconds become milliseconds: 5 waits 5000 ms.
    m_wait.start(seconds * 1000);
}

void CTmdbTransport::Fetch(const std::string &url)
{
    Stop();
    QNetworkRequest request(QUrl(ToQString(url)));
    request.setTransferTimeout(kTimeoutMs);
    request.setRawHeader("Accept", "application/json");
    m_pReply = m_pNetwork->get(request);
    // The lambda captures this reply rather than the member, so OnReply can tell a stale reply
    // from the current one.
    QNetworkReply *reply = m_pReply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnReply(reply); });
}

void CTmdbTransport::OnReply(QNetworkReply *reply)
{
    // Every reply is freed, stale ones included.
    reply->deleteLater();
    // A reply that was replaced or stopped since it was sent is dropped here.
    if (reply != m_pReply)
        return;
    m_pReply = nullptr;
    Answer answer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Any HTTP status, error codes included, goes to the lookup with its body and its Retry-After
    // header; only a reply without a status counts as a transport failure.
    if (status.isValid() && status.toInt() > 0) {
        answer.status = status.toInt();
        answer.body = reply->readAll().toStdString();
        answer.retryAfter = reply->rawHeader("Retry-After").toStdString();
    } else if (reply->error() == QNetworkReply::OperationCanceledError ||
               reply->error() == QNetworkReply::TimeoutError) {
        // The transfer timeout cancels the reply.
        answer.transport = Answer::timedOut;
    } else {
        // Any other error without an HTTP status.
        answer.transport = Answer::noNetwork;
    }
    emit answered(answer);
}

CTmdbRetrieval::CTmdbRetrieval(const quill::tmdb::Settings &settings, QObject *parent)
    : QObject(parent), m_lookup(settings), m_pTransport(new CTmdbTransport(this))
{
    // The lookup decides the next step from each answer; a finished wait asks it to retry.
    connect(m_pTransport, &CTmdbTransport::answered, this,
            [this](const Answer &answer) { Follow(m_lookup.OnAnswer(answer)); });
    connect(m_pTransport, &CTmdbTransport::waited, this, [this] { Follow(m_lookup.Retry()); });
}

void CTmdbRetrieval::Start(const QString &title, const QString &year)
{
    // A new start drops any request or wait of an earlier lookup, and any pending choice.
    m_pTransport->Stop();
    m_bChoosing = false;
    emit progress(QStringLiteral("Searching TMDb for \"%1\"").arg(title));
    Follow(m_lookup.Start(ToStdString(title), ToStdString(year)));
}

void CTmdbRetrieval::Choose(int index)
{
    if (!m_bChoosing || index < 0)
        return;
    // The flag is cleared before the lookup runs, so a second call is ignored until new choices
    // arrive.
    m_bChoosing = false;
    emit progress(QStringLiteral("Please wait... loading the movie from TMDb"));
    Follow(m_lookup.Choose(static_cast<size_t>(index)));
}

void CTmdbRetrieval::Follow(CLookup::Step step)
{
    switch (step.kind) {
    case CLookup::Step::request: m_pTransport->Fetch(step.url); return;
    case CLookup::Step::wait:
        emit progress(QStringLiteral("TMDb is busy; trying again in %1 s").arg(step.seconds));
        m_pTransport->Wait(step.seconds);
        return;
    case CLookup::Step::choose: {
        QStringList texts;
        for (const quill::tmdb::Match &match : step.matches)
            texts.append(ToQString(quill::tmdb::ChoiceText(match)));
        // The flag is set before the signal is emitted, so a slot that calls Choose straight from
        // choices is accepted.
        m_bChoosing = true;
        emit choices(texts);
        return;
    }
    case CLookup::Step::done: emit finished(); return;
    case CLookup::Step::failed: emit failed(ToQString(step.error.message)); return;
    }
}
