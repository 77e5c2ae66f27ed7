/*
 * A modal dialog lists the recovery copies, one row each, and turns the button pressed into a
 * RecoveryChoice. Each row starts with a blank icon. A worker thread reads the PNG copies in row
 * order and queues scaled icons back to the window's thread. Choose runs the dialog and returns
 * the answer; the destructor stops the worker and joins it.
 */
#include "window/RecoveryList.h"

#include <QDialogButtonBox>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int SmallSide = 64;
// A larger copy would take a while to read whole for a small picture; it is shown without.
constexpr int LargestRead = 2048;

// A transparent placeholder, so every row has the icon's size before its picture arrives.
QPixmap Blank()
{
    QPixmap blank(SmallSide, SmallSide);
    blank.fill(Qt::transparent);
    return blank;
}

}  // namespace

RecoveryList::RecoveryList(const std::string& folder, const std::vector<RecoveryEntry>& entries, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Recover unsaved work");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        "Pictavo closed without saving these pictures. Recover opens the one chosen, and the others are kept "
        "for later. Discard deletes the copies chosen.",
        this);
    text->setWordWrap(true);
    layout->addWidget(text);

    List = new QListWidget(this);
    List->setObjectName("RecoveryCopies");
    List->setIconSize(QSize(SmallSide, SmallSide));
    // Extended selection lets Discard take several rows, while Recover takes exactly one.
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setUniformItemSizes(true);
    std::vector<std::string> paths;
    const QPixmap blank = Blank();
    for (const RecoveryEntry& entry : entries) {
        auto* item = new QListWidgetItem(QIcon(blank), RowText(entry), List);
        item->setToolTip(QString::fromStdString(entry.Copy.Path));
        // Paths are kept in row order, so the worker's index is also the list row.
        paths.push_back(RecoveryPicturePath(folder, entry.Copy.Id));
    }
    List->setMinimumSize(520, 300);
    layout->addWidget(List);

    auto* buttons = new QDialogButtonBox(this);
    RecoverButton = buttons->addButton("&Recover", QDialogButtonBox::AcceptRole);
    DiscardButton = buttons->addButton("&Discard", QDialogButtonBox::DestructiveRole);
    LaterButton = buttons->addButton("&Later", QDialogButtonBox::RejectRole);
    RecoverButton->setDefault(true);
    layout->addWidget(buttons);
    connect(RecoverButton, &QPushButton::clicked, this, [this] { Answer(RecoveryAnswer::Recover); });
    connect(DiscardButton, &QPushButton::clicked, this, [this] { Answer(RecoveryAnswer::Discard); });
    connect(LaterButton, &QPushButton::clicked, this, [this] { Answer(RecoveryAnswer::Later); });
    connect(List, &QListWidget::itemSelectionChanged, this, [this] { FollowSelection(); });
    connect(List, &QListWidget::itemActivated, this, [this] { Answer(RecoveryAnswer::Recover); });
    // The first row is selected, so Recover is enabled from the start. With an empty list,
    // FollowSelection disables Recover and Discard.
    if (List->count() > 0) List->setCurrentRow(0);
    FollowSelection();

    // The worker is started last, after every row exists.
    SmallPictures = std::thread([this, paths = std::move(paths)] { ReadSmallPictures(paths); });
}

RecoveryList::~RecoveryList()
{
    // Stop is checked between pictures, so the join waits at most for the read in progress.
    Stop = true;
    SmallPictures.join();
}

QString RecoveryList::RowText(const RecoveryEntry& entry)
{
    const RecoveryCopy& copy = entry.Copy;
    const std::string where = copy.Path.empty() ? std::string("Never saved to a file") : copy.Path;
    // Three lines: the name, the path or "Never saved to a file", and "Kept" with the time and
    // size.
    return QString::fromStdString(copy.Name + "\n" + where + "\nKept " + copy.Time + ", " + RecoverySizeText(entry));
}

RecoveryChoice RecoveryList::Choose()
{
    // If the dialog is closed without a button, Chosen stays Later with no rows.
    Chosen = {};
    exec();
    return Chosen;
}

void RecoveryList::Answer(RecoveryAnswer answer)
{
    Chosen.Answer = answer;
    Chosen.Rows.clear();
    for (const QModelIndex& index : List->selectionModel()->selectedRows()) Chosen.Rows.push_back(size_t(index.row()));
    std::sort(Chosen.Rows.begin(), Chosen.Rows.end());
    // Recover with other than one selected row, such as activating a row while several are
    // selected, is ignored and the dialog stays open.
    if (answer == RecoveryAnswer::Recover && Chosen.Rows.size() != 1) return;
    // Later never carries rows.
    if (answer == RecoveryAnswer::Later) Chosen.Rows.clear();
    accept();
}

void RecoveryList::FollowSelection()
{
    const qsizetype chosen = List->selectionModel()->selectedRows().size();
    RecoverButton->setEnabled(chosen == 1);
    DiscardButton->setEnabled(chosen >= 1);
}

void RecoveryList::ReadSmallPictures(std::vector<std::string> paths)
{
    for (size_t row = 0; row < paths.size() && !Stop; ++row) {
        QImageReader reader(QString::fromStdString(paths[row]), "png");
        const QSize size = reader.size();
        // The size is checked before decoding. A copy with no readable size, or wider or taller
        // than 2048, keeps its blank icon.
        if (!size.isValid() || size.width() > LargestRead || size.height() > LargestRead) continue;
        QImage whole = reader.read();
        if (whole.isNull()) continue;
        // A pixel's alpha is the program's own, not a transparency: the canvas shows the
        // colours alone, and so does the small picture.
        whole = whole.convertToFormat(QImage::Format_ARGB32);
        // ARGB32 and RGB32 share a layout, so the alpha byte is ignored without changing the data.
        whole.reinterpretAsFormat(QImage::Format_RGB32);
        // The picture is fitted inside 64×64 with its aspect ratio kept.
        const QImage small = whole.scaled(SmallSide, SmallSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Queued to the window's thread; dropped if the list is gone by then.
        QMetaObject::invokeMethod(this, [this, row, small] {
            // A row that does not exist gives a null item, and the icon is dropped.
            if (QListWidgetItem* item = List->item(int(row))) item->setIcon(QIcon(QPixmap::fromImage(small)));
        }, Qt::QueuedConnection);
    }
}
