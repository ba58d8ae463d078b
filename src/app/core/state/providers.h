#pragma once

// The provider kinds. Providers are global definitions; their state lives in a container:
//
//   inline const state::Provider<std::shared_ptr<ApiClient>> apiClientProvider{
//       [](state::Ref) { return std::make_shared<ApiClient>(); }};
//   inline const state::FutureProviderFamily<VentaModel, QString> ventaProvider{
//       [](state::Ref ref, QString id) -> async::Task<VentaModel> { ... }};
//
// Coroutine bodies take Ref and the family argument by value: they are copied into the frame.

#include "core/state/elements.h"

namespace state {

// Replaces a provider (or a whole family) in one container, for tests.
struct Override {
    const void *identity = nullptr;
    std::shared_ptr<const detail::DefinitionBase> definition;
};

namespace detail {

template <typename Element, typename Create> struct Definition final : DefinitionBase {
    Definition(Create c, Options o) : DefinitionBase(std::move(o)), create(std::move(c)) {}
    std::shared_ptr<ElementBase> createElement(std::weak_ptr<ContainerCore> container,
                                               const ProviderKey &key) const override {
        return std::make_shared<Element>(std::move(container), key, options, create);
    }
    Create create;
};

template <typename Element, typename Create> std::shared_ptr<const DefinitionBase> define(Create c, Options o) {
    return std::make_shared<Definition<Element, typename Element::Create>>(typename Element::Create(std::move(c)),
                                                                           std::move(o));
}

template <typename Element> std::shared_ptr<const DefinitionBase> defineNotifier(typename Element::Factory f, Options o) {
    return std::make_shared<Definition<Element, typename Element::Factory>>(std::move(f), std::move(o));
}

template <typename P> P member(std::shared_ptr<const DefinitionBase> def, ProviderKey key) {
    return P(std::move(def), std::move(key));
}

} // namespace detail

#define VELMORA_PROVIDER_HANDLE(Class, StateT)                                                                  \
public:                                                                                                         \
    Class(std::shared_ptr<const detail::DefinitionBase> def, detail::ProviderKey key)                           \
        : ProviderBase<StateT>(std::move(def), std::move(key)) {}

// A value made once by a synchronous function.
template <typename T> class Provider : public ProviderBase<T> {
    VELMORA_PROVIDER_HANDLE(Provider, T)
    using Element = detail::ValueElement<T>;
    using Create = std::function<T(Ref)>;
    template <typename Arg> using CreateFor = std::function<T(Ref, Arg)>;

    explicit Provider(Create create, Options options = {})
        : Provider(makeDefinition(std::move(create), std::move(options))) {}

    Override overrideWith(Create create) const {
        return {this->key().identity, makeDefinition(std::move(create), this->definition()->options)};
    }
    Override overrideWithValue(T value) const {
        return overrideWith([value](Ref) { return value; });
    }

    static std::shared_ptr<const detail::DefinitionBase> makeDefinition(Create create, Options options) {
        return detail::define<Element>([create](Ref ref, const detail::ArgBase *) { return create(ref); },
                                       std::move(options));
    }
    template <typename Arg> static std::shared_ptr<const detail::DefinitionBase> makeFamilyDefinition(CreateFor<Arg> c, Options o) {
        return detail::define<Element>(
            [c](Ref ref, const detail::ArgBase *arg) { return c(ref, detail::argOf<Arg>(arg)); }, std::move(o));
    }

private:
    explicit Provider(std::shared_ptr<const detail::DefinitionBase> def) : ProviderBase<T>(def, {def.get(), nullptr}) {}
};

// A value made by an asynchronous function; its state is an AsyncValue<T>.
template <typename T> class FutureProvider : public ProviderBase<AsyncValue<T>> {
    VELMORA_PROVIDER_HANDLE(FutureProvider, AsyncValue<T>)
    using Element = detail::FutureElement<T>;
    using Create = std::function<async::Task<T>(Ref)>;
    template <typename Arg> using CreateFor = std::function<async::Task<T>(Ref, Arg)>;

    explicit FutureProvider(Create create, Options options = {})
        : FutureProvider(makeDefinition(std::move(create), std::move(options))) {}

    FutureAccess<T> future() const { return {*this}; }

    Override overrideWith(Create create) const {
        return {this->key().identity, makeDefinition(std::move(create), this->definition()->options)};
    }
    Override overrideWithValue(T value) const {
        return overrideWith([value](Ref) -> async::Task<T> { co_return value; });
    }

    static std::shared_ptr<const detail::DefinitionBase> makeDefinition(Create create, Options options) {
        return detail::define<Element>([create](Ref ref, const detail::ArgBase *) { return create(ref); },
                                       std::move(options));
    }
    template <typename Arg> static std::shared_ptr<const detail::DefinitionBase> makeFamilyDefinition(CreateFor<Arg> c, Options o) {
        return detail::define<Element>(
            [c](Ref ref, const detail::ArgBase *arg) { return c(ref, detail::argOf<Arg>(arg)); }, std::move(o));
    }

private:
    explicit FutureProvider(std::shared_ptr<const detail::DefinitionBase> def)
        : ProviderBase<AsyncValue<T>>(def, {def.get(), nullptr}) {}
};

// The latest value of a stream; its state is an AsyncValue<T>.
template <typename T> class StreamProvider : public ProviderBase<AsyncValue<T>> {
    VELMORA_PROVIDER_HANDLE(StreamProvider, AsyncValue<T>)
    using Element = detail::StreamElement<T>;
    using Create = std::function<async::Stream<T>(Ref)>;
    template <typename Arg> using CreateFor = std::function<async::Stream<T>(Ref, Arg)>;

    explicit StreamProvider(Create create, Options options = {})
        : StreamProvider(makeDefinition(std::move(create), std::move(options))) {}

    FutureAccess<T> future() const { return {*this}; }

    Override overrideWith(Create create) const {
        return {this->key().identity, makeDefinition(std::move(create), this->definition()->options)};
    }

    static std::shared_ptr<const detail::DefinitionBase> makeDefinition(Create create, Options options) {
        return detail::define<Element>([create](Ref ref, const detail::ArgBase *) { return create(ref); },
                                       std::move(options));
    }
    template <typename Arg> static std::shared_ptr<const detail::DefinitionBase> makeFamilyDefinition(CreateFor<Arg> c, Options o) {
        return detail::define<Element>(
            [c](Ref ref, const detail::ArgBase *arg) { return c(ref, detail::argOf<Arg>(arg)); }, std::move(o));
    }

private:
    explicit StreamProvider(std::shared_ptr<const detail::DefinitionBase> def)
        : ProviderBase<AsyncValue<T>>(def, {def.get(), nullptr}) {}
};

// State held by a Notifier subclass N.
template <typename N> class NotifierProvider : public ProviderBase<typename N::StateType> {
    VELMORA_PROVIDER_HANDLE(NotifierProvider, typename N::StateType)
    using Element = detail::NotifierElement<N>;
    using Create = std::function<std::shared_ptr<N>()>;
    template <typename Arg> using CreateFor = std::function<std::shared_ptr<N>(Arg)>;

    explicit NotifierProvider(Options options = {})
        : NotifierProvider([] { return std::make_shared<N>(); }, std::move(options)) {}
    explicit NotifierProvider(Create create, Options options = {})
        : NotifierProvider(makeDefinition(std::move(create), std::move(options))) {}

    NotifierAccess<N, Element> notifier() const { return {*this}; }

    Override overrideWith(Create create) const {
        return {this->key().identity, makeDefinition(std::move(create), this->definition()->options)};
    }

    static std::shared_ptr<const detail::DefinitionBase> makeDefinition(Create create, Options options) {
        return detail::defineNotifier<Element>([create](const detail::ArgBase *) { return create(); },
                                               std::move(options));
    }
    template <typename Arg> static std::shared_ptr<const detail::DefinitionBase> makeFamilyDefinition(CreateFor<Arg> c, Options o) {
        return detail::defineNotifier<Element>([c](const detail::ArgBase *arg) { return c(detail::argOf<Arg>(arg)); },
                                               std::move(o));
    }

private:
    explicit NotifierProvider(std::shared_ptr<const detail::DefinitionBase> def)
        : ProviderBase<typename N::StateType>(def, {def.get(), nullptr}) {}
};

// Asynchronous state held by an AsyncNotifier subclass N.
template <typename N> class AsyncNotifierProvider : public ProviderBase<typename N::StateType> {
    VELMORA_PROVIDER_HANDLE(AsyncNotifierProvider, typename N::StateType)
    using Element = detail::AsyncNotifierElement<N>;
    using Create = std::function<std::shared_ptr<N>()>;
    template <typename Arg> using CreateFor = std::function<std::shared_ptr<N>(Arg)>;

    explicit AsyncNotifierProvider(Options options = {})
        : AsyncNotifierProvider([] { return std::make_shared<N>(); }, std::move(options)) {}
    explicit AsyncNotifierProvider(Create create, Options options = {})
        : AsyncNotifierProvider(makeDefinition(std::move(create), std::move(options))) {}

    NotifierAccess<N, Element> notifier() const { return {*this}; }
    FutureAccess<typename N::ValueType> future() const { return {*this}; }

    Override overrideWith(Create create) const {
        return {this->key().identity, makeDefinition(std::move(create), this->definition()->options)};
    }

    static std::shared_ptr<const detail::DefinitionBase> makeDefinition(Create create, Options options) {
        return detail::defineNotifier<Element>([create](const detail::ArgBase *) { return create(); },
                                               std::move(options));
    }
    template <typename Arg> static std::shared_ptr<const detail::DefinitionBase> makeFamilyDefinition(CreateFor<Arg> c, Options o) {
        return detail::defineNotifier<Element>([c](const detail::ArgBase *arg) { return c(detail::argOf<Arg>(arg)); },
                                               std::move(o));
    }

private:
    explicit AsyncNotifierProvider(std::shared_ptr<const detail::DefinitionBase> def)
        : ProviderBase<typename N::StateType>(def, {def.get(), nullptr}) {}
};

#undef VELMORA_PROVIDER_HANDLE

// A family: one provider of kind P per argument value. Arg needs == and std::hash or qHash.
template <typename P, typename Arg> class Family {
public:
    using Create = typename P::template CreateFor<Arg>;

    explicit Family(Create create, Options options = {})
        : def_(P::template makeFamilyDefinition<Arg>(std::move(create), std::move(options))) {}

    P operator()(Arg arg) const {
        return P(def_, detail::ProviderKey{def_.get(), std::make_shared<detail::ArgHolder<Arg>>(std::move(arg))});
    }
    const void *identity() const { return def_.get(); }

    Override overrideWith(Create create) const {
        return {def_.get(), P::template makeFamilyDefinition<Arg>(std::move(create), def_->options)};
    }

private:
    std::shared_ptr<const detail::DefinitionBase> def_;
};

template <typename T, typename Arg> using ProviderFamily = Family<Provider<T>, Arg>;
template <typename T, typename Arg> using FutureProviderFamily = Family<FutureProvider<T>, Arg>;
template <typename T, typename Arg> using StreamProviderFamily = Family<StreamProvider<T>, Arg>;
template <typename N, typename Arg> using NotifierProviderFamily = Family<NotifierProvider<N>, Arg>;
template <typename N, typename Arg> using AsyncNotifierProviderFamily = Family<AsyncNotifierProvider<N>, Arg>;

} // namespace state
