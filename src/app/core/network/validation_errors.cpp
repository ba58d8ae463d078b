/*
 * Turns a failed request into texts for the user. The overload for ApiError does the reading of
 * the JSON body; the one for any exception and messageOf unwrap the pointer and hand over to it.
 * They differ for other failures: the first gives the generic text, messageOf the failure's own
 * description.
 */
#include "core/network/validation_errors.h"

#include "core/async/tasks.h"

namespace {

const QString kGeneric = QStringLiteral("Ocurrió un error. Intentá de nuevo.");
const QString kCheckFields = QStringLiteral("Revisá los datos ingresados.");

// A text as it is; any other value as its JSON form.
QString textOf(const Json &value) {
    if (value.is_string()) return value.get<QString>();
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw from dump.
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

ValidationErrors ValidationErrors::fromRequestError(const ApiError &error) {
    if (!error.hasResponse() || !error.response()->body.is_object()) return ValidationErrors(kGeneric);
    const Json &body = error.response()->body;

    ValidationErrors out(QString{});
    const auto errors = body.find("errors");
    if (errors != body.end() && errors->is_object()) {
        for (const auto &[key, messages] : errors->items()) {
            // A field whose value is not an array, or is an empty one, is skipped, so forField
            // answers none for it. Of several messages only the first is kept.
            if (messages.is_array() && !messages.empty())
                out.errors_.emplace(QString::fromStdString(key), textOf(messages.front()));
        }
    }
    // The service's own message wins. Without one, {"errors": {"email": ["Requerido"]}} gives the
    // check-your-data text, and a body with no usable field errors gives the generic one.
    const auto message = body.find("message");
    if (message != body.end() && !message->is_null())
        out.message_ = textOf(*message);
    else
        out.message_ = out.errors_.empty() ? kGeneric : kCheckFields;
    return out;
}

ValidationErrors ValidationErrors::fromRequestError(std::exception_ptr error) {
    try {
        // A null pointer throws nothing and falls through to the generic text below.
        if (error) std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return fromRequestError(e);
    } catch (...) {
    }
    return ValidationErrors(kGeneric);
}

QString ValidationErrors::messageOf(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return fromRequestError(e).message();
    } catch (...) {
    }
    return async::describe(error);
}

std::optional<QString> ValidationErrors::forField(const QString &key) const {
    const auto it = errors_.find(key);
    if (it == errors_.end()) return std::nullopt;
    return it->second;
}
