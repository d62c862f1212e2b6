#pragma once
// The simulated machine and everything around it: the device with its panel, its
// scheduler driven in real time, the local clock, the coin, the sound, the settings
// store and the key bindings. The main window and the start dialog are two faces
// over it; main() creates it before either.

#include "device/Device.h"
#include "device/RealTimePump.h"
#include "device/VirtualTimers.h"
#include "keys/KeyBindings.h"
#include "panel/Panel.h"
#include "replay/GameArchive.h"
#include "replay/GameRecorder.h"
#include "replay/GameReplay.h"
#include "replay/ReplayPump.h"
#include "platform/QtAlarm.h"
#include "settings/SettingsStore.h"
#include "settings/StoredHighScores.h"
#include "platform/SystemEdges.h"
#include "sound/SoundSystem.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace quibbler {

class Simulator {
public:
    // Opens the settings store; nothing is read or drawn yet.
    Simulator();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Start-up, after the main window read its presentation and loaded the skin: the
    // key bindings, the high scores, the latches, the coin's seed.
    void loadStoredChoices();
    // The key bindings read by loadStoredChoices, written back (repaired where a stored
    // choice named no key), so that all five values exist in the store after every
    // start. main() does it once the first window is drawn: a first run writes the
    // store's file here, and the disk's flush need not hold that window back.
    void storeKeyChoices() { storeKeyBindings(bindings_, store_); }

    Device& device() { return device_; }
    DeviceState& state() { return device_.state(); }
    const DeviceState& state() const { return device_.state(); }
    Panel& panel() { return panel_; }
    const Panel& panel() const { return panel_; }
    const TimerBank& timers() const { return timers_; }
    const QtAlarm& alarm() const { return alarm_; }
    SettingsStore& store() { return store_; }
    SoundSystem& sound() { return sound_; }
    KeyBindings& bindings() { return bindings_; }
    const KeyBindings& bindings() const { return bindings_; }

    void press(DeviceButton button);
    void release(DeviceButton button);
    // Play: the sound driver chosen (output type 0: none). False when its samples
    // could not be loaded; the device then stays off.
    bool startSound(int outputType);
    // Switches the device on: the all-segments test, mode 0.
    void switchOn() { enterMode(0); }
    // Enters a mode at the present moment, as the device's own events do.
    void enterMode(int mode);
    void resetHighScores() { device_.resetHighScores(); }

    // Kept games: each game that reaches its final face is written to the archive;
    // the listener hears why one could not be.
    void setKeepFailureListener(std::function<void(const QString&)> listener)
    {
        keepFailure_ = std::move(listener);
    }
    // Plays a kept game on the device instead of the player: from now on the player's
    // moves do nothing and the device stores nothing. Silent above speed 1.
    void startReplay(GameRecord record, unsigned speed);
    bool replaying() const { return replay_ != nullptr; }
    // Told when the replayed game has come to its final face.
    void setReplayEndListener(std::function<void()> listener) { replayEnd_ = std::move(listener); }

    // Asks the program to end as soon as its event loop runs; main() also looks at
    // endRequested() before it enters the loop, since a request made while a message
    // box ran its own loop is gone by then.
    void requestEnd();
    bool endRequested() const { return endRequested_; }

private:
    void wake();
    void move(DeviceButton button, bool down);
    void keep(GameRecord record);

    Panel panel_;
    VirtualTimers timers_;
    SteadyClock steady_;
    QtAlarm alarm_{[this] { wake(); }};
    RealTimePump pump_{timers_, steady_, alarm_};
    SystemClock clock_;
    SeededRandom random_;
    SoundSystem sound_;
    SettingsStore store_;
    StoredHighScores highScores_{store_};
    Device device_{panel_, DeviceEdges{timers_, clock_, random_, sound_, highScores_}};
    KeyBindings bindings_;
    GameArchive archive_;
    GameRecorder recorder_;
    std::function<void(const QString&)> keepFailure_;
    struct Replay;
    std::unique_ptr<Replay> replay_;
    std::function<void()> replayEnd_;
    QObject afterTick_;  // runs what waits for the tick under way to end (a game's keeping)
    QTimer soundDoze_;  // the output pauses once the effects have been heard
    QTimer soundRest_;  // the audio device rests once no effect has started for a while
    bool endRequested_ = false;
};

} // namespace quibbler
