#include "window/HistoryPanel.h"

#include "window/DialogBehaviour.h"

#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

HistoryPanel::HistoryPanel(const AppState& state, QWidget* owner) : QWidget(owner), State(state)
{
    setObjectName("HistoryPanel");
    setWindowTitle("History");
    ApplyDialogBehaviour(this, false, false);
    // A tool window of the main window: its keys (Ctrl+Z ...) are the main window's.
    setProperty(MainShortcutsApply, true);
    resize(240, 320);
    auto* frame = new QGroupBox("History", this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(frame);
    auto* inner = new QVBoxLayout(frame);
    HistoryList = new QListWidget(frame);
    HistoryList->setObjectName("HistoryList");
    inner->addWidget(HistoryList);
    connect(HistoryList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit PositionChosen(size_t(HistoryList->row(item))); });
    Refresh();
}

void HistoryPanel::Refresh()
{
    const HistoryState& history = State.History;
    HistoryList->clear();
    if (!State.ImageLoaded) return;
    // Row n is the picture with n steps in effect; row 0 the document as opened, or the
    // oldest state still kept once older steps were dropped for room.
    HistoryList->addItem(history.OlderStepsDropped ? QString("Older steps dropped") : QString::fromStdString(history.FirstEntry));
    for (const HistoryStep& step : history.Steps) HistoryList->addItem(QString::fromStdString(step.Name));
    for (int row = 0; row < HistoryList->count(); ++row) {
        QListWidgetItem* item = HistoryList->item(row);
        if (size_t(row) > history.Applied) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        QFont font = item->font();
        font.setBold(size_t(row) == history.Applied);
        item->setFont(font);
    }
    HistoryList->setCurrentRow(int(history.Applied));
    HistoryList->scrollToItem(HistoryList->currentItem());
}
