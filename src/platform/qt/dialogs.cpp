// Dialogs and message boxes on the desktop (see dialogs.h). A dialog's controls are laid
// out in dialog units of its font; a button's click is the dialog's command, which the
// dialog object handles and which may end it.
#include "platform/qt/dialogs.h"

#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/messagebox.h"
#include "platform/qt/convert.h"
#include "platform/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qtbackend {

namespace {

class TQtDialog final : public QDialog {
  public:
    TQtDialog(TDialog& dialog, QWidget* parent) : QDialog(parent), Dialog(dialog) {}
    void Command(int id) {
        Dialog.WMCommand(UINT(id), TCommandSource::Control);
        if (Dialog.Ended) done(Dialog.Result);
    }
    void reject() override { Command(IDCANCEL); }
    TDialog& Dialog;
};

// Dialog units for a font: a quarter of its average character width, an eighth of its
// height.
struct TBaseUnits {
    int X = 6, Y = 13;
};

TBaseUnits BaseUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return TBaseUnits{std::max(1, (w / 26 + 1) / 2), std::max(1, fm.height())};
}

} // namespace

void RunDialog(TDialog& dialog, QWidget* parent) {
    const TDialogTemplate& t = *dialog.Template;
    TQtDialog box(dialog, parent);
    box.setWindowTitle(ToQt(t.Caption));
    QFont font = QApplication::font();
    if (t.Style & DS_SETFONT) {
        font.setFamilies({ToQt(t.FontName), font.family()});
        if (t.FontSize > 0) font.setPointSize(t.FontSize);
    }
    box.setFont(font);
    // The plain look is white; the three-dimensional one is grey.
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window,
                     ThreeDimensionalDialogs() ? QColor(192, 192, 192) : QColor(255, 255, 255));
    box.setPalette(palette);
    box.setAutoFillBackground(true);
    const TBaseUnits u = BaseUnits(font);
    auto place = [&](const TDialogItem& item) {
        return QRect(item.X * u.X / 4, item.Y * u.Y / 8, item.W * u.X / 4, item.H * u.Y / 8);
    };
    box.setFixedSize(t.W * u.X / 4, t.H * u.Y / 8);
    if (t.X || t.Y) {
        QPoint at(t.X * u.X / 4, t.Y * u.Y / 8);
        if (parent) at = parent->mapToGlobal(at);
        box.move(at);
    }
    for (const TDialogItem& item : t.Items) {
        if (item.Class == "BUTTON") {
            auto* button = new QPushButton(ToQt(item.Text), &box);
            button->setGeometry(place(item));
            const int id = item.Id;
            QObject::connect(button, &QPushButton::clicked, &box, [&box, id] { box.Command(id); });
        } else if ((item.Style & 0x000F) == SS_ICON) {
            auto* label = new QLabel(&box);
            HICON icon = LoadIcon(ProgramInstance(), item.Text.c_str());
            if (icon && icon->Picture) label->setPixmap(QPixmap::fromImage(ToImage(icon->Picture)));
            QRect r = place(item);
            r.setSize(r.size().expandedTo(label->sizeHint()));
            label->setGeometry(r);
        } else {
            auto* label = new QLabel(ToQt(item.Text), &box);
            label->setWordWrap(true);
            label->setAlignment((item.Style & SS_CENTER) ? Qt::AlignHCenter | Qt::AlignTop
                                                         : Qt::AlignLeft | Qt::AlignTop);
            label->setGeometry(place(item));
        }
    }
    box.exec();
    if (!dialog.Ended) dialog.EndDialog(IDCANCEL);
}

namespace {

// A text of the program as a box shows it: its lines may end in CR LF.
QString BoxText(const std::string& text) {
    QString shown = ToQt(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// A row of push buttons under the dialog's contents, right-aligned: a click on one notes
// its index in chosen and accepts the dialog. The default button, the one Enter presses,
// is returned (none when no index names one).
QPushButton* AddButtonRow(QDialog& box, QVBoxLayout* layout,
                          const std::vector<std::string>& buttons, int defaultButton, int& chosen) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* defaultOne = nullptr;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(ToQt(buttons[i]), &box);
        button->setAutoDefault(false);
        button->setDefault(int(i) == defaultButton);
        if (int(i) == defaultButton) defaultOne = button;
        QObject::connect(button, &QPushButton::clicked, &box, [&box, &chosen, i] {
            chosen = int(i);
            box.accept();
        });
        row->addWidget(button);
    }
    layout->addLayout(row);
    return defaultOne;
}

} // namespace

int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   UINT style) {
    QMessageBox box(owner);
    box.setWindowTitle(ToQt(caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(BoxText(text));
    box.setIcon(QMessageBox::NoIcon);
    // The buttons of the style, the first the default, and the one that closing chooses.
    struct TKind {
        QMessageBox::StandardButton First, Second, Escape;
    };
    const UINT type = style & MB_TYPEMASK;
    const TKind kind = type == MB_YESNO ? TKind{QMessageBox::Yes, QMessageBox::No, QMessageBox::No}
                       : type == MB_OKCANCEL
                           ? TKind{QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Cancel}
                           : TKind{QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Ok};
    box.setStandardButtons(kind.First | kind.Second);
    box.setDefaultButton(kind.First);
    box.setEscapeButton(kind.Escape);
    box.exec();
    // Closed: the escape button, which Qt reports as clicked; nothing clicked is the same.
    const QMessageBox::StandardButton chosen =
        box.clickedButton() ? box.standardButton(box.clickedButton()) : kind.Escape;
    return chosen == QMessageBox::Yes      ? IDYES
           : chosen == QMessageBox::No     ? IDNO
           : chosen == QMessageBox::Cancel ? IDCANCEL
                                           : IDOK;
}

TChoice ShowChoiceBox(QWidget* owner, const TChoiceBox& choice) {
    // A dialog of its own rather than a QMessageBox: that one cannot be closed when none of
    // its buttons has the role of closing it, and these buttons have none.
    QDialog box(owner);
    box.setWindowTitle(ToQt(choice.Caption));
    auto* layout = new QVBoxLayout(&box);
    auto* text = new QLabel(BoxText(choice.Text), &box);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    QCheckBox* check = nullptr;
    if (!choice.CheckText.empty()) {
        check = new QCheckBox(ToQt(choice.CheckText), &box);
        check->setChecked(choice.Checked);
        layout->addWidget(check);
    }
    int chosen = -1;
    if (QPushButton* button = AddButtonRow(box, layout, choice.Buttons, choice.Default, chosen))
        button->setFocus();
    box.exec();
    return TChoice{chosen, check && check->isChecked()};
}

bool AskNumber(QWidget* owner, const TNumberDialog& dialog, int32_t& value) {
    QDialog box(owner);
    box.setWindowTitle(ToQt(dialog.Caption));
    auto* layout = new QVBoxLayout(&box);
    auto* prompt = new QLabel(ToQt(dialog.Prompt), &box);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    auto* field = new QLineEdit(QString::number(dialog.Value), &box);
    field->setMaxLength(NumberTextCapacity);
    prompt->setBuddy(field);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, [&] {
        if (ReadWholeNumber(field->text().toStdString(), dialog.Low, dialog.High, value)) {
            box.accept();
            return;
        }
        // Refused: the player types again over what was there.
        MessageBeep(0);
        field->selectAll();
        field->setFocus();
    });
    field->selectAll();
    field->setFocus();
    return box.exec() == QDialog::Accepted;
}

TTableChoice ShowTableDialog(QWidget* owner, const TTableDialog& dialog) {
    QDialog box(owner);
    box.setWindowTitle(ToQt(dialog.Caption));
    auto* layout = new QVBoxLayout(&box);
    if (!dialog.Text.empty()) {
        auto* text = new QLabel(BoxText(dialog.Text), &box);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    const int columns = int(dialog.Columns.size());
    auto* table = new QTableWidget(int(dialog.Rows.size()), columns, &box);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    QStringList headings;
    for (const std::string& c : dialog.Columns) headings << ToQt(c);
    table->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < columns; ++c) {
        const bool right = size_t(c) < dialog.RightAligned.size() && dialog.RightAligned[size_t(c)];
        const Qt::Alignment align = Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft);
        if (QTableWidgetItem* heading = table->horizontalHeaderItem(c))
            heading->setTextAlignment(align);
        for (size_t r = 0; r < dialog.Rows.size(); ++r) {
            const auto& row = dialog.Rows[r];
            auto* item =
                new QTableWidgetItem(size_t(c) < row.size() ? ToQt(row[size_t(c)]) : QString());
            item->setTextAlignment(align);
            table->setItem(int(r), c, item);
        }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    if (dialog.Selected >= 0 && size_t(dialog.Selected) < dialog.Rows.size())
        table->selectRow(dialog.Selected);
    // As large as its contents, within most of the screen.
    const QRect screen = box.screen() ? box.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    int width = 2 * table->frameWidth(), height = 2 * table->frameWidth();
    for (int c = 0; c < columns; ++c) width += table->columnWidth(c);
    height += table->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < table->rowCount(); ++r) height += table->rowHeight(r);
    table->setMinimumSize(
        std::min(width + table->verticalScrollBar()->sizeHint().width(), screen.width() * 4 / 5),
        std::min(height, screen.height() * 3 / 5));
    layout->addWidget(table);
    int chosen = -1;
    AddButtonRow(box, layout, dialog.Buttons, dialog.Default, chosen);
    table->setFocus();
    box.exec();
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    return TTableChoice{chosen, selected.isEmpty() ? -1 : selected.first().row()};
}

} // namespace qtbackend
