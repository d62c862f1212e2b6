#include "windows/KeySettingsDialog.h"

#include "base/Look.h"
#include "keys/VirtualKeys.h"

#include "keys/KeyChoiceTable.h"
#include "keys/KeyboardInput.h"
#include "device/Edges.h"
#include "windows/DialogStates.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <string_view>

namespace quibbler {

namespace {

constexpr QColor kUnique{255, 255, 255};
constexpr QColor kDuplicate{255, 0, 0};

// About the size of a Windows dialog's 8-point text.
constexpr int kTextPixels = 11;
constexpr int kListItemPixels = 13;


struct LabelRow {
    std::string_view name;
    int left, top, width, height;
    std::string_view text;
    Qt::Alignment alignment;
    bool underlined;
    int binding; // 0: a heading
};

constexpr std::array<LabelRow, 7> kLabels{{
    {"la_main", 8, 8, 104, 13, "Main operations", Qt::AlignLeft, true, 0},
    {"la_controls", 336, 8, 104, 13, "Game controls", Qt::AlignRight, true, 0},
    {"la_1", 136, 33, 72, 14, "Game A", Qt::AlignLeft, false, 1},
    {"la_2", 136, 65, 72, 14, "Game B", Qt::AlignLeft, false, 2},
    {"la_3", 136, 97, 72, 14, "Time", Qt::AlignLeft, false, 3},
    {"la_4", 216, 33, 96, 14, "Left", Qt::AlignRight, false, 4},
    {"la_5", 216, 65, 96, 14, "Right", Qt::AlignRight, false, 5},
}};

struct ListRow {
    std::string_view name;
    int left, top;
};

constexpr std::array<ListRow, kBindingCount + 1> kLists{{
    {},
    {"cb_1", 8, 29},
    {"cb_2", 8, 61},
    {"cb_3", 8, 93},
    {"cb_4", 320, 29},
    {"cb_5", 320, 61},
}};

constexpr int kListWidth = 120;
constexpr int kListHeight = 21;

// A plain white field with black text and a drop-down list below it, on every style.
constexpr auto kListStyle =
    "QComboBox { combobox-popup: 0; background: white; color: black;"
    " border: 1px solid #7a7a7a; padding: 0px 2px 0px 3px; }"
    "QComboBox:focus { border: 1px solid #0078d7; }"
    "QComboBox QAbstractItemView { background: white; color: black; border: 1px solid #646464;"
    " selection-background-color: #0078d7; selection-color: white; outline: 0; }";

QString fromView(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The shades the style sheet derives from the field's white background each time it
// paints a list (for the style beneath it, which draws the drop-down arrow). Given to
// the list's palette beforehand, painting changes nothing in it: every paint uses the
// same palette, and the arrow the style cached for that palette is found again.
// Otherwise each paint came with a palette of its own and left one more arrow in the
// pixmap cache, never to be used again, until the cache was full (about 10 MB).
QPalette withSheetShades(QPalette palette)
{
    const QColor background = Qt::white;
    palette.setColor(QPalette::Light, background.lighter(115));
    palette.setColor(QPalette::Midlight, background.lighter(107));
    palette.setColor(QPalette::Dark, background.darker(150));
    palette.setColor(QPalette::Shadow, background.darker(300));
    return palette;
}

void setTextColour(QLabel& label, const QColor& colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// Every item of the drop-down lists is exactly kListItemPixels high.
class ListItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kListItemPixels);
        return size;
    }
};

} // namespace

KeySettingsDialog::KeySettingsDialog(KeyBindings& bindings, SettingsWriter& store, QWidget* mainWindow, HintsChanged hintsChanged)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , bindings_(bindings)
    , store_(store)
    , mainWindow_(mainWindow)
    , hintsChanged_(std::move(hintsChanged))
{
    // No parent widget: disabling the main window must not disable the dialog too.
    setObjectName(QStringLiteral("KeySettingsDialog"));
    setWindowTitle(QStringLiteral("Key settings"));
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    setFixedSize(448, 163);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, look::kNavy);
    setPalette(palette);
}

// The labels and lists cost more than the rest of the start-up's windows together
// (the fonts come up with the first label), and most runs never open the dialog.
void KeySettingsDialog::ensureBuilt()
{
    if (acceptButton_)
        return;
    buildControls();
    for (int n = 1; n <= kBindingCount; ++n)
        lists_[n]->setCurrentIndex(keyChoice(bindings_[n].choice) ? bindings_[n].choice - 1 : -1);
    applyChangeRule();
    for (int n = 1; n <= kBindingCount; ++n)
        connect(lists_[n], &QComboBox::currentIndexChanged, this, [this] { applyChangeRule(); });
}

void KeySettingsDialog::showEvent(QShowEvent* event)
{
    ensureBuilt();
    QDialog::showEvent(event);
}

void KeySettingsDialog::buildControls()
{
    QStringList choices;
    for (const KeyChoice& choice : KeyChoiceTable)
        choices << fromView(choice.listText);

    for (const LabelRow& row : kLabels) {
        auto* label = new QLabel(fromView(row.text), this);
        label->setObjectName(fromView(row.name));
        label->setGeometry(row.left, row.top, row.width, row.height);
        label->setAlignment(row.alignment | Qt::AlignTop);
        label->setFont(look::font(kTextPixels, true, row.underlined));
        setTextColour(*label, kUnique);
        if (row.binding != 0)
            names_[row.binding] = label;
    }

    for (int n = 1; n <= kBindingCount; ++n) {
        auto* list = new QComboBox(this);
        list->setObjectName(fromView(kLists[n].name));
        list->setGeometry(kLists[n].left, kLists[n].top, kListWidth, kListHeight);
        list->setEditable(false);
        list->setFont(look::font(kTextPixels));
        list->setPalette(withSheetShades(list->palette()));
        list->setStyleSheet(QString::fromLatin1(kListStyle));
        list->setItemDelegate(new ListItemDelegate(list));
        list->setMaxVisibleItems(8);
        // The list below the field shows 8 of the 44 keys; a scroll bar says so. (Qt
        // switches it off while the style still asks for a menu-like popup.)
        list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->addItems(choices);
        lists_[n] = list;
        list->installEventFilter(this);
        // An open list is a window of its own with its own key handling; the
        // dialog sees its keys first (a filter installed later runs earlier).
        list->view()->installEventFilter(this);
    }

    acceptButton_ = new QPushButton(QStringLiteral("- ACCEPT -"), this);
    acceptButton_->setObjectName(QStringLiteral("btn_accept"));
    acceptButton_->setGeometry(183, 130, 82, 25);
    acceptButton_->setFont(look::font(kTextPixels, true));
    acceptButton_->setCursor(Qt::PointingHandCursor);
    // Enter is the dialog's own key (below), so the button needs no default frame,
    // which would change its looks.
    acceptButton_->setAutoDefault(false);
    acceptButton_->installEventFilter(this);
    connect(acceptButton_, &QPushButton::clicked, this, &KeySettingsDialog::accept);

    QWidget::setTabOrder(lists_[1], lists_[2]);
    QWidget::setTabOrder(lists_[2], lists_[3]);
    QWidget::setTabOrder(lists_[3], lists_[4]);
    QWidget::setTabOrder(lists_[4], lists_[5]);
    QWidget::setTabOrder(lists_[5], acceptButton_);
}

bool KeySettingsDialog::CheckKeys()
{
    ensureBuilt();
    for (int n = 1; n <= kBindingCount; ++n)
        setTextColour(*names_[n], kUnique);
    bool duplicate = false;
    for (int j = 1; j <= kBindingCount; ++j) {
        for (int k = 1; k <= kBindingCount; ++k) {
            if (j != k && lists_[j]->currentText() == lists_[k]->currentText()) {
                setTextColour(*names_[j], kDuplicate);
                setTextColour(*names_[k], kDuplicate);
                duplicate = true;
            }
        }
    }
    return duplicate;
}

void KeySettingsDialog::applyChangeRule()
{
    acceptButton_->setEnabled(!CheckKeys());
}

void KeySettingsDialog::openCentred()
{
    ensureBuilt();
    QScreen* screen = mainWindow_ ? mainWindow_->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // The client area is centred; the frame, whatever a window manager gives it,
        // lies around that. On a screen smaller than the dialog the frame's top left
        // corner stays on the screen, so the caption can still be reached (the frame
        // is known from the first showing on).
        const QRect area = screen->availableGeometry();
        const QPoint frame = geometry().topLeft() - frameGeometry().topLeft();
        const QPoint client(std::max(area.left() + frame.x(), area.left() + (area.width() - width()) / 2),
                            std::max(area.top() + frame.y(), area.top() + (area.height() - height()) / 2));
        // Placing the client area (not moving the frame) asks the window manager to
        // keep the client where it is put, the frame added around it.
        setGeometry(QRect(client, size()));
    }

    // Kept above the main window by the window manager, without being its child.
    create();
    if (mainWindow_ && mainWindow_->window()->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(mainWindow_->window()->windowHandle());

    show();
    raise();
    activateWindow();
    if (mainWindow_)
        mainWindow_->setEnabled(false);
}

bool KeySettingsDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && lists_[1])
        lists_[1]->setFocus(Qt::ActiveWindowFocusReason);
    return QDialog::event(event);
}

// The dialog sees every key before its controls do, open lists included, so
// Enter and Escape work wherever the focus is.
bool KeySettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<const QKeyEvent&>(*event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void KeySettingsDialog::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(*event))
        QDialog::keyPressEvent(event);
}

bool KeySettingsDialog::handleKey(const QKeyEvent& event)
{
    switch (virtualKeyOf(event)) {
    case vk::kEnter:
        if (acceptButton_ && acceptButton_->isEnabled())
            accept();
        return true;
    case vk::kEscape:
        reject();
        return true;
    default:
        return false;
    }
}

void KeySettingsDialog::accept()
{
    ensureBuilt();
    for (int n = 1; n <= kBindingCount; ++n)
        bindings_[n].choice = lists_[n]->currentIndex() + 1;
    storeKeyBindings(bindings_, store_);
    if (hintsChanged_)
        hintsChanged_(UpdateButtonHints(bindings_));
    QDialog::accept();
}

void KeySettingsDialog::done(int result)
{
    for (int n = 1; n <= kBindingCount; ++n)
        if (lists_[n])
            lists_[n]->hidePopup();
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    QDialog::done(result);
}

// Without a minimise box: a window manager's minimise (which may take the main
// window with it) is undone, so nothing stays hidden or disabled.
void KeySettingsDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    keepDialogNormal(*this, *event, mainWindow_ ? mainWindow_->window() : nullptr);
}

} // namespace quibbler
