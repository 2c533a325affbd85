#pragma once

namespace tablornis {

class OfficeProcess;
class Prompts;
class ProgramEnd;

// The check at start that the office can be reached: present when it is
// found and its headless process answers or can be started (in the
// background, so that it is warm by the first conversion). When it cannot,
// offers the download page and ends the program whatever the answer.
void CheckOfficeInstalled(OfficeProcess &office, Prompts &prompts, ProgramEnd &programEnd);

} // namespace tablornis
