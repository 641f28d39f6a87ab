/*
 * The welcome dialog offers a choice of how to start. It builds one command-link button from each
 * row of a table. A click on a button stores that row's choice in m_choice and accepts the dialog.
 * Close, or any other reject, leaves m_choice at its default, close. The caller reads Choice()
 * after exec returns.
 */
#include "app/WelcomeDialog.h"

#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CWelcomeDialog::CWelcomeDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Welcome to DVD Quill"));
    setObjectName(QStringLiteral("WelcomeDialog"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("<b>Welcome to DVD Quill.</b><br>Your discs are kept in a collection "
                                           "file. Where would you like to start?"),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    // Each row holds a choice, an object name, a title and a description. Adding a row adds a
    // button.
    const struct {
        WelcomeChoice choice;
        const char *name, *title, *description;
    } buttons[] = {
        {WelcomeChoice::newCollection, "NewCollection", "Create a new collection",
         "An empty collection for your own discs, in your documents folder."},
        {WelcomeChoice::openCollection, "OpenCollection", "Open an existing collection",
         "A .dvd file made earlier, on this computer or another."},
        {WelcomeChoice::demonstration, "OpenDemonstration", "Open the demonstration collection",
         "A collection of invented films to try the program with."},
    };
    for (const auto &b : buttons) {
        auto *button = new QCommandLinkButton(QString::fromUtf8(b.title), QString::fromUtf8(b.description), this);
        // The object name lets the button be found by name with findChild.
        button->setObjectName(QString::fromLatin1(b.name));
        // The choice is captured by value, so each button keeps its own row's choice after the
        // loop ends.
        connect(button, &QCommandLinkButton::clicked, this, [this, choice = b.choice] {
            m_choice = choice;
            accept();
        });
        layout->addWidget(button);
    }
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Rejecting leaves m_choice unchanged, so Choice() reports close.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(close);
    setMinimumWidth(440);
}
