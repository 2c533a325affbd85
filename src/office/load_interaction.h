#pragma once

#include <com/sun/star/task/XInteractionHandler.hpp>

#include <cppuhelper/implbase1.hxx>

#include <atomic>

namespace tablornis {

// Answers the office's questions while a source loads. Nobody is there to
// type a password, so a request for one is declined and remembered: the
// load then gives nothing, and the report can say why.
class LoadInteraction : public cppu::WeakImplHelper1<css::task::XInteractionHandler> {
public:
    void SAL_CALL handle(const css::uno::Reference<css::task::XInteractionRequest> &request) override;
    bool passwordAsked() const { return m_passwordAsked; }

private:
    std::atomic<bool> m_passwordAsked{false};
};

} // namespace tablornis
