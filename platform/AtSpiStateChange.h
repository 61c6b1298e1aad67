// SPDX-License-Identifier: MIT
#pragma once

class QObject;

namespace zorvane {

// Tells the clients of the accessibility bus (AT-SPI) that a state of `object` changed,
// for a state that Qt's own bridge does not pass on: Qt 6.4 sends only the changes of
// checked, active, enabled and focused. The signal goes out on the bridge's connection
// with the bridge's path for the object, so that clients take it for the object's own.
// Does nothing while no accessibility bus is connected.
void SendAtSpiStateChange(QObject& object, const char* state, bool value);

} // namespace zorvane
