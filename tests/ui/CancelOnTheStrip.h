#pragma once
#include "window/FrmMain.h"
#include "window/ProgressStrip.h"

#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// A slow file and a user who gives up on it: every decode the window starts is held until
// Cancel on the progress strip is clicked, which happens as soon as the strip shows.
class CancelOnTheStrip {
public:
    explicit CancelOnTheStrip(FrmMain& window)
    {
        // Shared with the decode, which may outlive this helper once cancelled.
        window.Ui.DecodeHook = [clicked = Clicked, decodedOn = DecodedOn] {
            decodedOn->store(std::this_thread::get_id());
            while (!clicked->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        QObject::connect(&Poll, &QTimer::timeout, &window, [&window, clicked = Clicked] {
            if (!window.FilterFrame->isVisible()) return;
            window.FilterFrame->cmdCancelFilter->click();
            clicked->store(true);
        });
        Poll.start(0);
    }
    ~CancelOnTheStrip() { Poll.stop(); }

    // The thread the last decode ran on (none yet: the default id).
    std::thread::id DecodeThread() const { return DecodedOn->load(); }

private:
    std::shared_ptr<std::atomic<bool>> Clicked = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<std::thread::id>> DecodedOn = std::make_shared<std::atomic<std::thread::id>>();
    QTimer Poll;
};
