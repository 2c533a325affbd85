#pragma once

#include "platform/prompts.h"
#include "platform/trap.h"

namespace tablornis {

QString errorBoxText(const QString &location, const QString &description, int line);

// Shows every trapped failure in the "Application Error" box.
class ErrorBox : public ErrorReporter {
public:
    explicit ErrorBox(Prompts &prompts) : m_prompts(prompts) {}
    void report(const QString &location, const QString &description, int line) override;

private:
    Prompts &m_prompts;
};

} // namespace tablornis
