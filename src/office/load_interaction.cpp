/*
 * Answers each question the office asks during a load by choosing its abort continuation, and
 * first notes whether the question asked for a password.
 */
#include "load_interaction.h"

#include <com/sun/star/task/PasswordRequest.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>

namespace tablornis {

void LoadInteraction::handle(const css::uno::Reference<css::task::XInteractionRequest> &request)
{
    css::task::PasswordRequest password; // the base of every kind of password request
    if (request->getRequest() >>= password)
        m_passwordAsked = true;
    // Only the first abort offered is selected; a request that offers none is left unanswered.
    for (const auto &continuation : request->getContinuations()) {
        const css::uno::Reference<css::task::XInteractionAbort> abort(continuation, css::uno::UNO_QUERY);
        if (abort.is()) {
            abort->select();
            return;
        }
    }
}

} // namespace tablornis
