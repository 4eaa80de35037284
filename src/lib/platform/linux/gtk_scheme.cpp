/*
 * Serves the private scheme's requests from the asset table: each request path is looked up and
 * inflated, then answered as a 200 response with the asset's content type, or finished with a
 * G_IO_ERROR that carries the lookup or inflation error text.
 */
#include "platform/linux/gtk_web_view.hpp"

namespace meruva {

namespace {

void raspunde(WebKitURISchemeRequest* cerere, gpointer date) {
    const auto& active = *static_cast<const TabelaActive*>(date);
    const Activ* activ = cauta_activ(active, webkit_uri_scheme_request_get_path(cerere));
    auto continut = activ ? inflateaza(*activ) : std::unexpected(std::string("no page embedded"));
    if (!continut) {
        GError* eroare =
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, continut.error().c_str());
        webkit_uri_scheme_request_finish_error(cerere, eroare);
        g_error_free(eroare);
        return;
    }
    // The inflated text moves to the heap so the GBytes can point at its buffer without a copy;
    // the GBytes deletes the string when its last reference is dropped.
    auto* text = new std::string(std::move(*continut));
    GBytes* octeti = g_bytes_new_with_free_func(
        text->data(), text->size(), [](gpointer t) { delete static_cast<std::string*>(t); }, text);
    GInputStream* flux = g_memory_input_stream_new_from_bytes(octeti);
    WebKitURISchemeResponse* raspuns =
        webkit_uri_scheme_response_new(flux, static_cast<gint64>(g_bytes_get_size(octeti)));
    webkit_uri_scheme_response_set_status(raspuns, 200, "OK");
    webkit_uri_scheme_response_set_content_type(raspuns,
                                                std::string(tip_continut(activ->cheie)).c_str());
    webkit_uri_scheme_request_finish_with_response(cerere, raspuns);
    g_object_unref(raspuns);
    g_object_unref(flux);
    g_bytes_unref(octeti);
}

}  // namespace

void inregistreaza_schema(WebKitWebContext* context, const TabelaActive& active) {
    // The const_cast only fits the gpointer parameter, and raspunde reads the table back through a
    // const pointer; no destroy notify is given, since the table is not owned here.
    webkit_web_context_register_uri_scheme(context, std::string(SCHEMA).c_str(), raspunde,
                                           const_cast<TabelaActive*>(&active), nullptr);
}

}  // namespace meruva
