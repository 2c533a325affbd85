/*
 * Builds the text of the application error box from a failure's location, description and line
 * number. It shows that text through the prompts with a single OK button and a warning icon.
 */
#include "error_box.h"

#include "build_config.h"

namespace tablornis {

QString errorBoxText(const QString &location, const QString &description, int line)
{
    // The description comes first, then the place and the line, then a request to send a
    // screenshot to the build's support address.
    return description + QStringLiteral("\r\n") + QStringLiteral("in ") + location + QStringLiteral(" ")
        + QStringLiteral("at line ") + QString::number(line) + QStringLiteral("\r\r")
        + QStringLiteral("Please email screenshot of this message to ") + QString::fromUtf8(build::supportEmail);
}

void ErrorBox::report(const QString &location, const QString &description, int line)
{
    m_prompts.message(errorBoxText(location, description, line), QStringLiteral("Application Error"), Buttons::Ok,
                      Icon::Warning);
}

} // namespace tablornis
