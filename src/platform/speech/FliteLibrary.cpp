/*
 * Opens the flite core and four voice libraries with dlopen and fills a FliteLibrary with function
 * pointers looked up by name. get() does this once and keeps the result. The result is null unless
 * every core function is found. A voice's register pointer stays null when its library did not
 * load. No handle is ever closed.
 */
#include "FliteLibrary.h"

#include <cstdio>
#include <dlfcn.h>

namespace {

void *openLibrary(const char *name)
{
    // RTLD_NOW resolves every symbol at load time, so a broken library fails here rather than
    // partway through a speech.
    void *handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        std::fprintf(stderr, "quorbel: speech library not loaded: %s\n", dlerror());
    return handle;
}

template <typename F> bool find(void *handle, const char *name, F &out)
{
    out = reinterpret_cast<F>(dlsym(handle, name));
    return out != nullptr;
}

const FliteLibrary *loadFlite()
{
    // Each voice library brings flite and its English lexicon with it.
    void *awb = openLibrary("libflite_cmu_us_awb.so.1");
    void *rms = openLibrary("libflite_cmu_us_rms.so.1");
    void *slt = openLibrary("libflite_cmu_us_slt.so.1");
    void *kal = openLibrary("libflite_cmu_us_kal.so.1");
    void *core = openLibrary("libflite.so.1");
    // Only the core library is required: any voice library may be missing.
    if (!core)
        return nullptr;
    auto *f = new FliteLibrary; // never freed: the worker may be speaking while the program ends
    // The && chain stops at the first name that is not found, so dlerror below reports that name.
    const bool all =
        find(core, "flite_init", f->flite_init) &&
        find(core, "flite_synth_text", f->flite_synth_text) &&
        find(core, "feat_set_float", f->feat_set_float) && find(core, "utt_wave", f->utt_wave) &&
        find(core, "utt_relation", f->utt_relation) &&
        find(core, "delete_utterance", f->delete_utterance) &&
        find(core, "relation_head", f->relation_head) && find(core, "item_next", f->item_next) &&
        find(core, "item_prev", f->item_prev) && find(core, "item_daughter", f->item_daughter) &&
        find(core, "item_feat_string", f->item_feat_string) &&
        find(core, "item_feat_float", f->item_feat_float) &&
        find(core, "path_to_item", f->path_to_item);
    if (!all) {
        std::fprintf(stderr, "quorbel: speech library incomplete: %s\n", dlerror());
        // The library handles stay open even though the struct is freed.
        delete f;
        return nullptr;
    }
    // A voice library without its register symbol leaves the pointer null, the same as a missing
    // library.
    if (awb)
        find(awb, "register_cmu_us_awb", f->register_awb);
    if (rms)
        find(rms, "register_cmu_us_rms", f->register_rms);
    if (slt)
        find(slt, "register_cmu_us_slt", f->register_slt);
    if (kal)
        find(kal, "register_cmu_us_kal", f->register_kal);
    return f;
}

} // namespace

const FliteLibrary *FliteLibrary::get()
{
    // A function-local static is initialised once even with threads. A null result is kept as
    // well, so a failed load is not retried and its message prints only once.
    static const FliteLibrary *library = loadFlite();
    return library;
}
