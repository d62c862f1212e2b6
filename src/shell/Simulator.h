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
#include "shell/QtAlarm.h"
#include "shell/SettingsStore.h"
#include "shell/SystemEdges.h"
#include "sound/SoundSystem.h"

#include <QTimer>

namespace quibbler {

class Simulator {
public:
    // Opens the settings store; nothing is read or drawn yet.
    Simulator();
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

    // Asks the program to end as soon as its event loop runs; main() also looks at
    // endRequested() before it enters the loop, since a request made while a message
    // box ran its own loop is gone by then.
    void requestEnd();
    bool endRequested() const { return endRequested_; }

private:
    Panel panel_;
    VirtualTimers timers_;
    SteadyClock steady_;
    QtAlarm alarm_{[this] { pump_.wake(); }};
    RealTimePump pump_{timers_, steady_, alarm_};
    SystemClock clock_;
    SeededRandom random_;
    SoundSystem sound_;
    SettingsStore store_;
    Device device_{panel_, DeviceEdges{timers_, clock_, random_, sound_, store_}};
    KeyBindings bindings_;
    QTimer soundDoze_;  // the output pauses once the effects have been heard
    QTimer soundRest_;  // the audio device rests once no effect has started for a while
    bool endRequested_ = false;
};

} // namespace quibbler
