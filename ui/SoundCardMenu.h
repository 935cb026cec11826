#pragma once
// The "Sound card" submenu of the main window's pop-up menu: every card the
// machine has, read afresh each time the menu opens, the one in use checked.

#include <QMenu>

#include <cstdint>
#include <functional>

class CardSession;
class QAction;
class QActionGroup;

class SoundCardMenu : public QMenu {
    Q_OBJECT
public:
    SoundCardMenu(QWidget* parent, const CardSession& session, std::function<void(int32_t card)> onChoose);

    // Lists the cards as they are now; the menu does it when it opens.
    void Fill();

private:
    const CardSession& session_;
    std::function<void(int32_t)> onChoose_;
    QActionGroup* group_ = nullptr;

    void Chosen(QAction* action);
};
