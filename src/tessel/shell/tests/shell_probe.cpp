// A minimal main program over the application object, for tests that need a real process:
// it starts, prints "ready", and runs until a file "quit" appears in its program folder. When
// asked to come to the front it writes "raised" there. Exit codes: 0 after a clean run, 3 when
// another instance was raised, 4 when the data root is in use, 5 when the running instance does
// not answer, 6 for any other end of the start. Message boxes are not shown: their texts go to
// "message.txt" in the program folder.
#include "platform/messagebox.h"
#include "platform/programdir.h"
#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

class ProbeWindow : public QWidget {
protected:
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange && isMaximized()) {
            QFile marker(QString::fromStdString(platform::programFolder()) + "raised");
            marker.open(QIODevice::WriteOnly);
        }
        QWidget::changeEvent(e);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    // Message boxes are answered at once and their texts kept in "message.txt".
    platform::setMessageBoxHook([](const platform::MessageBoxCall& call) {
        QFile file(QString::fromStdString(platform::programFolder()) + "message.txt");
        if (file.open(QIODevice::Append))
            file.write(QString::fromStdU16String(call.text).toUtf8() + "\n");
        return platform::IDOK;
    });
    int code = 0;
    {
        tessel::TesselApp::Stages stages;
        stages.createMainFrame = [](tessel::TesselApp&) -> QWidget* { return new ProbeWindow; };
        tessel::TesselApp app(stages);
        if (!app.initInstance(QApplication::arguments())) {
            switch (app.ended()) {
            case tessel::TesselApp::Ended::OtherInstance: return 3;
            case tessel::TesselApp::Ended::DataRootInUse: return 4;
            case tessel::TesselApp::Ended::InstanceUnreachable: return 5;
            default: return 6;
            }
        }
        std::printf("ready\n");
        std::fflush(stdout);
        const QString quitFile = QString::fromStdString(platform::programFolder()) + "quit";
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QFile::exists(quitFile))
                qt.quit();
        });
        poll.start(20);
        QTimer::singleShot(60000, &qt, &QApplication::quit);
        QApplication::exec();

        delete app.mainWindow();
        app.frameDestroyed();
        code = app.exitInstance();
    }
    return code;
}
