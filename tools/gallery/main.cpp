// A window of the value controls in their states, in the application's look: sliders in both
// orientations enabled and disabled, knobs at several values, number fields and lists.
// Developer aid, not shipped:
//   cmake --build build --target control_gallery
//   build/control_gallery [--shot file.png]
// With --shot it writes the window's picture and quits.

#include "widgets/ComboBox.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/Knob.h"
#include "widgets/Slider.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace {

// Shows sample controls under the application's style sheets and, on request, saves a picture of
// them. main creates the QApplication, sets the joined sheets on it and only then builds the
// window, so the controls are made with the style already in place. One grid holds them all, and
// the row counter carries on from block to block, so an extra horizontal slider moves the knobs
// and fields down. main owns the window and deletes it while the application still exists.
void applyStyleSheets()
{
    QString sheet;
    for (const char* path : {":/styles/common.qss", ":/styles/panels.qss"}) {
        QFile file(QString::fromLatin1(path));
        // A sheet that cannot be opened is left out and the other still applies. At equal
        // specificity a rule in panels.qss overrides one in common.qss, so the order counts.
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            sheet += QString::fromUtf8(file.readAll());
    }
    qApp->setStyleSheet(sheet);
}

QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* buildGallery()
{
    auto* window = new QFrame;
    window->setObjectName(QStringLiteral("Gallery"));
    // The selector names this one frame, because QLabel derives from QFrame and a plain QFrame
    // rule would match the captions too.
    window->setStyleSheet(QStringLiteral("QFrame#Gallery { background-color: rgb(30, 30, 30); }"));
    // The layout is installed on the window, so the widgets added below become its children and
    // are deleted with it.
    auto* grid = new QGridLayout(window);
    grid->setSpacing(14);
    grid->setContentsMargins(20, 20, 20, 20);

    int column = 0;
    for (bool enabled : {true, false}) {
        for (double value : {-18.0, 3.5, 12.0}) {
            auto* slider = new Slider;
            slider->setRange(-18, 12);
            slider->setTickInterval(6);
            slider->setValue(value);
            slider->setEnabled(enabled);
            slider->setFixedSize(34, 220);
            grid->addWidget(slider, 0, column, Qt::AlignHCenter);
            grid->addWidget(caption(QStringLiteral("%1%2").arg(value).arg(enabled ? "" : " off")), 1, column);
            ++column;
        }
    }
    auto* eqStrip = new Slider;
    eqStrip->setRange(-18, 12);
    eqStrip->setTickInterval(6);
    eqStrip->setPageImages(QImage(), QImage(QStringLiteral(":/images/eqslider-subpage.png")));
    eqStrip->setValue(-4);
    eqStrip->setFixedSize(34, 220);
    grid->addWidget(eqStrip, 0, column, Qt::AlignHCenter);
    grid->addWidget(caption(QStringLiteral("EQ -4")), 1, column);
    ++column;

    int row = 2;
    for (bool enabled : {true, false}) {
        for (double value : {10.0, 65.0}) {
            auto* slider = new Slider;
            slider->setOrientation(Slider::Horizontal);
            slider->setRange(0, 100);
            slider->setTickInterval(10);
            slider->setValue(value);
            slider->setEnabled(enabled);
            slider->setFixedSize(260, 24);
            grid->addWidget(slider, row, 0, 1, 5);
            grid->addWidget(caption(QStringLiteral("%1%2").arg(value).arg(enabled ? "" : " off")), row, 5);
            ++row;
        }
    }

    int knobColumn = 0;
    for (double value : {0.0, 25.0, 50.0, 90.0, 100.0}) {
        auto* knob = new Knob;
        knob->setRange(0, 100);
        knob->setValue(value);
        knob->setFixedSize(72, 72);
        grid->addWidget(knob, row, knobColumn, Qt::AlignCenter);
        grid->addWidget(caption(QString::number(value)), row + 1, knobColumn);
        ++knobColumn;
    }
    // The four horizontal sliders filled rows 2 to 5, so the knobs are in 6, their captions in 7
    // and the fields go to 8.
    row += 2;

    const double values[] = {999, 1500, 2000, 12.5};
    for (int i = 0; i < 4; ++i) {
        auto* field = new DoubleSpinBox;
        field->setRange(-20000, 20000);
        field->setValue(values[i]);
        field->setAlignment(Qt::AlignCenter);
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setEnabled(i != 3);
        field->setFixedWidth(70);
        grid->addWidget(field, row, i);
    }
    auto* combo = new ComboBox;
    combo->addItems({QStringLiteral("FRONT LEFT"), QStringLiteral("FRONT RIGHT"), QStringLiteral("SUBWOOFER")});
    grid->addWidget(combo, row, 4, 1, 3);
    return window;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    applyStyleSheets();
    QWidget* gallery = buildGallery();
    gallery->show();
    const QStringList args = app.arguments();
    const int shot = args.indexOf(QStringLiteral("--shot"));
    // A --shot with no path after it is ignored and the window stays open as usual.
    if (shot >= 0 && shot + 1 < args.size()) {
        const QString path = args.at(shot + 1);
        // The timer can fire only once exec runs, which gives the window time to be laid out and
        // painted. path is copied because this block has ended by then.
        QTimer::singleShot(300, gallery, [gallery, path] {
            gallery->grab().save(path);
            qApp->quit();
        });
    }
    const int rc = app.exec();
    delete gallery;
    return rc;
}
