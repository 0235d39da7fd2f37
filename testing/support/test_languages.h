#pragma once

#include "foundation/localization/app_language_model.h"

namespace brimvale::testing {

// The app language for a test that looks at a page in more than one: set through the
// application's own model, and English again when the test ends, however it ends, since the
// language is a setting that every later test of the run reads. Header only: the tests that use it
// link the foundation library, the testing library does not.
class TestLanguages {
public:
    TestLanguages() = default;
    TestLanguages(const TestLanguages&) = delete;
    TestLanguages& operator=(const TestLanguages&) = delete;
    ~TestLanguages() { model_.setLanguage(AppLanguage::english); }

    void use(AppLanguage language) { model_.setLanguage(language); }

private:
    AppLanguageModel model_;
};

}  // namespace brimvale::testing
