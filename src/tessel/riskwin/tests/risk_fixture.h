#pragma once
// A real main frame in the edition with the risk windows, logged in to the demo quote server
// with a generated market; the demo risk service of the same market runs in this process and
// the frame is pointed at it. Pop-up menus and modal dialogs that a step opens are caught and
// closed; windows are photographed into the scratch folder.

#include "main_frame_fixture.h"

#include "newspages.h"
#include "newsserver.h"
#include "riskservice.h"

#include "basic/ktregistry.h"
#include "plotrix/quotelist/column_catalogue.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/riskwin/risk_and_radar.h"

#include <QApplication>
#include <QDir>
#include <QHostAddress>
#include <QMenu>
#include <QTimer>

#include <memory>
#include <vector>

class RiskTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        qputenv("TESSEL_UI_LANGUAGE", "1033");
        MainFrameTest::SetUp();
        writeConfigIni("[MenuInfo]\r\nType=ZQ-Prime\r\n");
        pages = std::make_unique<newssim::NewsPages>(market);
        risk = std::make_unique<newssim::RiskService>(market);
        server = std::make_unique<newssim::NewsServer>(*pages, risk.get());
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
        KtRegistry link(u"Tessel\\Link");
        link.WriteString(u"RiskHost", QStringLiteral("http://127.0.0.1:%1").arg(server->serverPort()).toStdU16String());
    }
    void TearDown() override
    {
        MainFrameTest::TearDown();
        server.reset();
        qunsetenv("TESSEL_UI_LANGUAGE");
    }
    // The server sends its time every 2 s as a live one does, so the link stays up through a
    // quiet market (the clock set outside the session) however slowly a test runs.
    QStringList simArguments() const override { return {"--market", "--time-every", "2"}; }

    // The frame with the risk groups' feature plugged in and the installation's column files, logged
    // in unless told otherwise.
    bool start(bool logIn = true)
    {
        features = {tessel::WatchLists::make, classTreeBars(), [this](tessel::FeatureHost& host) -> std::unique_ptr<tessel::Feature> {
            auto feature = std::make_unique<tessel::RiskAndRadar>(host);
            riskFeature = feature.get();
            return feature;
        }};
        if (!startFrame())
            return false;
        const QString config = QString::fromStdString(app->paths().dataRoot) + "Quote/Config";
        if (!QDir().mkpath(config) || !plotrix::WriteColumnFiles(config.toStdU16String(), 1033))
            return false;
        return !logIn || (login() && pump([this] { return handleOf(1, 0, u"999999") != 0; }));
    }
    // The risk groups' feature of the frame once started.
    tessel::RiskAndRadar* riskFeature = nullptr;
    std::int64_t handleOf(std::uint16_t m, std::uint16_t s, const std::u16string& code)
    {
        quonda::CDQuonda* q = frame->quote();
        return q ? q->GetHInfo(m, s, code, nullptr) : 0;
    }
    std::int64_t handleOf(const quotesim::USymbol* s)
    {
        return handleOf(std::uint16_t(s->exch), std::uint16_t(newssim::RiskService::SubExchangeOf(*s)), QString::fromLatin1(s->code).toStdU16String());
    }
    std::vector<std::int64_t> groupHandles(bool high, std::size_t n = 100)
    {
        std::vector<std::int64_t> out;
        for (const quotesim::USymbol* s : risk->group(high))
            if (out.size() < n)
                out.push_back(handleOf(s));
        return out;
    }

    // The commands of the pop-up menu that `step` opens (empty when none opens); it is closed.
    static std::vector<int> popupCommands(const std::function<void()>& step)
    {
        std::vector<int> seen;
        QTimer catcher;
        QObject::connect(&catcher, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    seen.push_back(a->data().toInt());
                menu->close();
            }
        });
        catcher.start(10);
        step();
        return seen;
    }
    // The object name of the modal dialog that `step` runs (empty when none); it is rejected
    // after `inside` had its look at it.
    static QString modalOf(const std::function<void()>& step, const std::function<void(QWidget*)>& inside = {})
    {
        QString name;
        QTimer catcher;
        QObject::connect(&catcher, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && name.isEmpty()) {
                name = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                     : modal->objectName();
                if (inside)
                    inside(modal);
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->reject();
            }
        });
        catcher.start(10);
        step();
        return name;
    }
    static void shoot(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
        QDir().mkpath(folder);
        w->grab().save(folder + "/" + name);
    }

    const quotesim::Universe market{{}};
    std::unique_ptr<newssim::NewsPages> pages;
    std::unique_ptr<newssim::RiskService> risk;
    std::unique_ptr<newssim::NewsServer> server;
};
