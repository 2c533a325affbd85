#pragma once

#include <QByteArray>

namespace tablornis {

// The office runs without a network of its own: a file it converts may name
// images, web services and links that the office would fetch (from the
// converting machine's network, a metadata address, an internal service).
// In a network namespace of its own it has only a loopback that is down.
// As root the namespace is made directly; as another user inside a user
// namespace of its own that maps the user's ids to themselves, so the office
// keeps its user, its files and its pipes as they are.
// A line to the office log from its child after fork: async-signal-safe.
void sayInChild(const char *line);

class NetworkIsolation {
public:
    // Prepared before fork: everything the child needs.
    NetworkIsolation();
    // In the child after fork, before exec: async-signal-safe. False when the
    // platform allows neither way (a container without them, say: its own
    // network is then what the office has); a line in the office log says so.
    bool isolate() const;

private:
    QByteArray m_uidMap;
    QByteArray m_gidMap;
};

} // namespace tablornis
