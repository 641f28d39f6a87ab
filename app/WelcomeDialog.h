// The welcome of a start without a collection: create a new collection,
// open one, or look around in the demonstration collection.
#pragma once

#include <QDialog>

#include "shell/CollectionChoice.h"

class CWelcomeDialog : public QDialog {
    Q_OBJECT
public:
    explicit CWelcomeDialog(QWidget *parent = nullptr);

    // What was picked; close when the dialog was closed without a pick.
    WelcomeChoice Choice() const { return m_choice; }

private:
    WelcomeChoice m_choice = WelcomeChoice::close;
};
