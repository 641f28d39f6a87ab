#include "online/TmdbRetrieval.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include "gui/QtStrings.h"

using quill::tmdb::Answer;
using quill::tmdb::CLookup;

CTmdbRetrieval::CTmdbRetrieval(const quill::tmdb::Settings &settings, QObject *parent)
    : QObject(parent), m_lookup(settings), m_pNetwork(new QNetworkAccessManager(this))
{
}

CTmdbRetrieval::~CTmdbRetrieval()
{
    if (m_pReply) {
        m_pReply->disconnect(this);
        m_pReply->abort();
        m_pReply->deleteLater();
    }
}

void CTmdbRetrieval::Start(const QString &title, const QString &year)
{
    if (m_pReply) {
        m_pReply->disconnect(this);
        m_pReply->abort();
        m_pReply->deleteLater();
        m_pReply = nullptr;
    }
    ++m_nSerial;
    m_bWaiting = false;
    m_bChoosing = false;
    emit progress(QStringLiteral("Searching TMDb for \"%1\"").arg(title));
    Follow(m_lookup.Start(ToStdString(title), ToStdString(year)));
}

void CTmdbRetrieval::Choose(int index)
{
    if (!m_bChoosing || index < 0)
        return;
    m_bChoosing = false;
    emit progress(QStringLiteral("Please wait... loading the movie from TMDb"));
    Follow(m_lookup.Choose(static_cast<size_t>(index)));
}

void CTmdbRetrieval::Follow(CLookup::Step step)
{
    switch (step.kind) {
    case CLookup::Step::request: Fetch(step.url); return;
    case CLookup::Step::wait: {
        m_bWaiting = true;
        emit progress(QStringLiteral("TMDb is busy; trying again in %1 s").arg(step.seconds));
        const int serial = m_nSerial;
        QTimer::singleShot(step.seconds * 1000, this, [this, serial] {
            if (serial != m_nSerial || !m_bWaiting)
                return;
            m_bWaiting = false;
            Follow(m_lookup.Retry());
        });
        return;
    }
    case CLookup::Step::choose: {
        QStringList texts;
        for (const quill::tmdb::Match &match : step.matches)
            texts.append(ToQString(quill::tmdb::ChoiceText(match)));
        m_bChoosing = true;
        emit choices(texts);
        return;
    }
    case CLookup::Step::done: emit finished(); return;
    case CLookup::Step::failed: emit failed(ToQString(step.error.message)); return;
    }
}

void CTmdbRetrieval::Fetch(const std::string &url)
{
    QNetworkRequest request(QUrl(ToQString(url)));
    request.setTransferTimeout(kTimeoutMs);
    request.setRawHeader("Accept", "application/json");
    m_pReply = m_pNetwork->get(request);
    QNetworkReply *reply = m_pReply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnReply(reply); });
}

void CTmdbRetrieval::OnReply(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_pReply)
        return;
    m_pReply = nullptr;
    Answer answer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() > 0) {
        answer.status = status.toInt();
        answer.body = reply->readAll().toStdString();
        answer.retryAfter = reply->rawHeader("Retry-After").toStdString();
    } else if (reply->error() == QNetworkReply::OperationCanceledError ||
               reply->error() == QNetworkReply::TimeoutError) {
        // The transfer timeout cancels the reply.
        answer.transport = Answer::timedOut;
    } else {
        answer.transport = Answer::noNetwork;
    }
    Follow(m_lookup.OnAnswer(answer));
}
