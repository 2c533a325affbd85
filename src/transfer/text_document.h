#pragma once

#include "paste/paste_target.h"
#include "transfer/document_format.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Sequence.hxx>

#include <QString>

namespace tablornis {

class OfficeConnection;

// The text document of the sheet in work: made, pasted into, stored and
// closed, one for each sheet. Where it is stored stays from one sheet to the
// next.
class TextDocument {
public:
    explicit TextDocument(OfficeConnection &connection) : m_connection(connection) {}

    void create();
    void takeController();
    void takeFrame();
    // The clipboard format that the paste asks for.
    void chooseFormat(int format);
    PasteTarget pasteTarget() const { return {m_document, m_controller, m_frame, m_formatArgs}; }

    const QString &outputPath() const { return m_outputPath; }
    void setOutputPath(const QString &path) { m_outputPath = path; }
    const QString &outputUrl() const { return m_outputUrl; }
    void setOutputUrl(const QString &url);
    void setFilter(const rtl::OUString &filterName);
    // Stores the document at `url` in the format, whose filter was set;
    // false when the office says it did not.
    bool storeAt(DocumentFormat format, const QString &url);

    const css::uno::Reference<css::lang::XComponent> &component() const { return m_document; }
    // Lets go of the document once it is closed.
    void release() { m_document.clear(); }

private:
    OfficeConnection &m_connection;
    css::uno::Reference<css::lang::XComponent> m_document;
    css::uno::Reference<css::frame::XController> m_controller;
    css::uno::Reference<css::frame::XFrame> m_frame;
    css::uno::Sequence<css::beans::PropertyValue> m_formatArgs = css::uno::Sequence<css::beans::PropertyValue>(1);
    css::uno::Sequence<css::beans::PropertyValue> m_saveArgs = css::uno::Sequence<css::beans::PropertyValue>(2);
    QString m_outputPath;
    QString m_outputUrl;
};

} // namespace tablornis
