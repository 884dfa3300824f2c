// The Enchant provider interface this module is written for (Enchant 2.3): every member of
// EnchantProvider and EnchantDict, in this order and of these types. CMake compiles this file
// before it builds the module, so another interface stops the configure with a message instead
// of producing a module that Enchant would call through the wrong slots.
#include <enchant-provider.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {

// is_same_v accepts no near match: a changed return type, an added const or a different parameter
// makes the comparison false, even where a conversion would compile.
template <typename Member, typename Expected> constexpr bool kSame = std::is_same_v<Member, Expected>;

using Provider = EnchantProvider;
using Dict = EnchantDict;

// Naming a member inside decltype gives its declared type without an object, so nothing here runs
// and a mismatch stops the compile.
static_assert(kSame<decltype(Provider::user_data), void*>);
static_assert(kSame<decltype(Provider::enchant_private_data), void*>);
static_assert(kSame<decltype(Provider::owner), EnchantBroker*>);
static_assert(kSame<decltype(Provider::dispose), void (*)(Provider*)>);
static_assert(kSame<decltype(Provider::request_dict), Dict* (*)(Provider*, const char*)>);
static_assert(kSame<decltype(Provider::dispose_dict), void (*)(Provider*, Dict*)>);
static_assert(kSame<decltype(Provider::dictionary_exists), int (*)(Provider*, const char*)>);
static_assert(kSame<decltype(Provider::identify), const char* (*)(Provider*)>);
static_assert(kSame<decltype(Provider::describe), const char* (*)(Provider*)>);
static_assert(kSame<decltype(Provider::list_dicts), char** (*)(Provider*, std::size_t*)>);
// Types alone miss a swap of members that share one: identify and describe have the same
// signature, so their offsets tell them apart. With 8-byte pointers describe must start at 8 * 8 =
// 64. user_data needs no line of its own, since the others fill slots 1 to 9 and leave it slot 0.
static_assert(offsetof(Provider, enchant_private_data) == 1 * sizeof(void*));
static_assert(offsetof(Provider, owner) == 2 * sizeof(void*));
static_assert(offsetof(Provider, dispose) == 3 * sizeof(void*));
static_assert(offsetof(Provider, request_dict) == 4 * sizeof(void*));
static_assert(offsetof(Provider, dispose_dict) == 5 * sizeof(void*));
static_assert(offsetof(Provider, dictionary_exists) == 6 * sizeof(void*));
static_assert(offsetof(Provider, identify) == 7 * sizeof(void*));
static_assert(offsetof(Provider, describe) == 8 * sizeof(void*));
static_assert(offsetof(Provider, list_dicts) == 9 * sizeof(void*));
// A member appended at the end would move no earlier offset; it shows in the size alone. The
// module allocates this struct itself, so the size has to agree too.
static_assert(sizeof(Provider) == 10 * sizeof(void*));

static_assert(kSame<decltype(Dict::user_data), void*>);
static_assert(kSame<decltype(Dict::enchant_private_data), void*>);
static_assert(kSame<decltype(Dict::check), int (*)(Dict*, const char*, std::size_t)>);
static_assert(kSame<decltype(Dict::suggest), char** (*)(Dict*, const char*, std::size_t, std::size_t*)>);
// add_to_personal, add_to_session and add_to_exclude share this signature, so a reordering among
// them is caught by the offsets below.
static_assert(kSame<decltype(Dict::add_to_personal), void (*)(Dict*, const char*, std::size_t)>);
static_assert(kSame<decltype(Dict::add_to_session), void (*)(Dict*, const char*, std::size_t)>);
// The provider leaves this call unset, yet its slot still counts: without it the members after it
// would move down by one pointer.
static_assert(kSame<decltype(Dict::store_replacement),
                    void (*)(Dict*, const char*, std::size_t, const char*, std::size_t)>);
static_assert(kSame<decltype(Dict::add_to_exclude), void (*)(Dict*, const char*, std::size_t)>);
static_assert(kSame<decltype(Dict::get_extra_word_characters), const char* (*)(Dict*)>);
static_assert(kSame<decltype(Dict::is_word_character), int (*)(Dict*, std::uint32_t, std::size_t)>);
static_assert(offsetof(Dict, enchant_private_data) == 1 * sizeof(void*));
static_assert(offsetof(Dict, check) == 2 * sizeof(void*));
static_assert(offsetof(Dict, suggest) == 3 * sizeof(void*));
static_assert(offsetof(Dict, add_to_personal) == 4 * sizeof(void*));
static_assert(offsetof(Dict, add_to_session) == 5 * sizeof(void*));
static_assert(offsetof(Dict, store_replacement) == 6 * sizeof(void*));
static_assert(offsetof(Dict, add_to_exclude) == 7 * sizeof(void*));
static_assert(offsetof(Dict, get_extra_word_characters) == 8 * sizeof(void*));
static_assert(offsetof(Dict, is_word_character) == 9 * sizeof(void*));
// As with the provider, ten pointers exactly: an added last member fails here.
static_assert(sizeof(Dict) == 10 * sizeof(void*));

} // namespace
