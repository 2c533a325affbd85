#include "office/office_process.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tablornis {

namespace {

std::mutex officesLock;

std::vector<OfficeProcess *> &offices()
{
    // Never destroyed: the process may leave while offices are still here.
    static auto *live = new std::vector<OfficeProcess *>;
    return *live;
}

} // namespace

void OfficeProcess::enlist(OfficeProcess *office)
{
    const std::lock_guard guard(officesLock);
    offices().push_back(office);
}

void OfficeProcess::delist(OfficeProcess *office)
{
    const std::lock_guard guard(officesLock);
    std::erase(offices(), office);
}

void OfficeProcess::endEveryOffice()
{
    const std::lock_guard guard(officesLock);
    for (OfficeProcess *office : offices()) {
        office->m_closed = true; // a profile in the making is given up
        office->end();
    }
}

} // namespace tablornis
