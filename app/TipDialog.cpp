/*
 * A dialog that shows one tip at a time. Each index comes from PickTip, fed with the injected
 * random value and the index shown before it. The constructor builds the text, the check box and
 * the buttons, then shows the first tip. Because m_nTip starts at -1, PickTip first sees -1 as the
 * previous tip. The caller reads ShowAtStartup after exec.
 */
#include "app/TipDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/TipsOfTheDay.h"

CTipDialog::CTipDialog(bool showAtStartup, QWidget *parent, std::function<int()> random)
    : QDialog(parent), m_random(std::move(random))
{
    setWindowTitle(QStringLiteral("Quill's Tip o' the Day"));

    // The text field: a framed, selectable text that wraps, sized for the
    // longest tip so that the dialog does not jump from tip to tip.
    m_pText = new QLabel(this);
    m_pText->setWordWrap(true);
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pText->setFrameShape(QFrame::StyledPanel);
    m_pText->setBackgroundRole(QPalette::Base);
    m_pText->setAutoFillBackground(true);
    m_pText->setMargin(10);
    // The width is fixed at 56 average characters so that every tip wraps at the same width. The
    // height allows five lines plus 20 px for the 10 px margin on each side.
    m_pText->setFixedWidth(m_pText->fontMetrics().averageCharWidth() * 56);
    m_pText->setMinimumHeight(m_pText->fontMetrics().lineSpacing() * 5 + 20);

    m_pShowAtStartup = new QCheckBox(QStringLiteral("Show pointless tips on startup"), this);
    m_pShowAtStartup->setChecked(showAtStartup);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton *next = buttons->addButton(QStringLiteral("&Next"), QDialogButtonBox::ActionRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(next, &QPushButton::clicked, this, &CTipDialog::ShowNextTip);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(m_pShowAtStartup);
    layout->addWidget(buttons);
    // The dialog takes the layout's size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ShowNextTip();
    ok->setFocus();
}

bool CTipDialog::ShowAtStartup() const { return m_pShowAtStartup->isChecked(); }

void CTipDialog::ShowNextTip()
{
    // The generator's value and the index now shown go to PickTip, which chooses the next index.
    m_nTip = PickTip(m_random(), m_nTip);
    // GetTipText gives UTF-8 bytes, which are decoded here.
    m_pText->setText(QString::fromUtf8(GetTipText(m_nTip)));
}
