/*
 * Empties and refills itself from the session each time it is about to show, and hands the chosen
 * card's number, kept in the action's data, to onChoose.
 */
#include "ui/SoundCardMenu.h"

#include "engine/CardSession.h"

#include <QActionGroup>

SoundCardMenu::SoundCardMenu(QWidget* parent, const CardSession& session, std::function<void(int32_t)> onChoose)
    : QMenu(tr("Sound card"), parent), session_(session), onChoose_(std::move(onChoose))
{
    connect(this, &QMenu::aboutToShow, this, &SoundCardMenu::Fill);
    connect(this, &QMenu::triggered, this, &SoundCardMenu::Chosen);
}

void SoundCardMenu::Fill()
{
    // Deletes the former actions, which the menu owns; the group is a separate child and goes on
    // its own, null at the first fill.
    clear();
    delete group_;
    group_ = new QActionGroup(this);
    //: A card whose name another card has too: %1 its name, %2 its number, %3 its ALSA id.
    const std::string namesake = tr("%1 (card %2, %3)").toStdString();
    for (const CardChoice& choice : session_.Choices(namesake)) {
        QAction* action = addAction(QString::fromStdString(choice.caption));
        action->setCheckable(true);
        action->setChecked(choice.inUse);
        action->setData(choice.card);
        group_->addAction(action);
    }
}

void SoundCardMenu::Chosen(QAction* action)
{
    if (onChoose_)
        onChoose_(action->data().toInt());
}
