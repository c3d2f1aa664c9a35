#pragma once

// The flite functions the synthesiser calls, found in the flite libraries when speech first
// needs them rather than when the program starts: the voices are large tables that the
// loader would otherwise have to map and fix up before the first window could open.

#include <flite/flite.h>

struct FliteLibrary
{
    decltype(&::flite_init) flite_init;
    decltype(&::flite_synth_text) flite_synth_text;
    decltype(&::feat_set_float) feat_set_float;
    decltype(&::utt_wave) utt_wave;
    decltype(&::utt_relation) utt_relation;
    decltype(&::delete_utterance) delete_utterance;
    decltype(&::relation_head) relation_head;
    decltype(&::item_next) item_next;
    decltype(&::item_prev) item_prev;
    decltype(&::item_daughter) item_daughter;
    decltype(&::item_feat_string) item_feat_string;
    decltype(&::item_feat_float) item_feat_float;
    decltype(&::path_to_item) path_to_item;
    // The voices' register functions, each null when its library is missing.
    cst_voice *(*register_awb)(const char *) = nullptr;
    cst_voice *(*register_rms)(const char *) = nullptr;
    cst_voice *(*register_slt)(const char *) = nullptr;
    cst_voice *(*register_kal)(const char *) = nullptr;

    // Loads the libraries the first time (from any thread; a second caller waits for the
    // first). Null when flite itself cannot be loaded: then there is no speech, and the
    // speech layer goes on as it does with an empty result.
    static const FliteLibrary *get();
};
