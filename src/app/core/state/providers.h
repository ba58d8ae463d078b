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

// How a kind of provider whose function gives `Result` (a value, a task, a stream) makes its
// definitions, alone or per family argument.
template <typename Element, typename Result> struct FunctionKind {
    using Create = std::function<Result(Ref)>;
    template <typename Arg> using CreateFor = std::function<Result(Ref, Arg)>;

    static std::shared_ptr<const DefinitionBase> makeDefinition(Create create, Options options) {
        return define<Element>([create](Ref ref, const ArgBase *) { return create(ref); }, std::move(options));
    }
    template <typename Arg> static std::shared_ptr<const DefinitionBase> makeFamilyDefinition(CreateFor<Arg> c, Options o) {
        return define<Element>([c](Ref ref, const ArgBase *arg) { return c(ref, argOf<Arg>(arg)); }, std::move(o));
    }
};

// The same for notifier kinds, whose function makes the notifier N.
template <typename Element, typename N> struct NotifierKind {
    using Create = std::function<std::shared_ptr<N>()>;
    template <typename Arg> using CreateFor = std::function<std::shared_ptr<N>(Arg)>;

    static std::shared_ptr<const DefinitionBase> makeDefinition(Create create, Options options) {
        return defineNotifier<Element>([create](const ArgBase *) { return create(); }, std::move(options));
    }
    template <typename Arg> static std::shared_ptr<const DefinitionBase> makeFamilyDefinition(CreateFor<Arg> c, Options o) {
        return defineNotifier<Element>([c](const ArgBase *arg) { return c(argOf<Arg>(arg)); }, std::move(o));
    }
};

// A provider of kind K whose state is S: its constructors and its override.
template <typename S, typename K> class KindProvider : public ProviderBase<S>, public K {
public:
    using Create = typename K::Create;

    // A family member (see Family).
    KindProvider(std::shared_ptr<const DefinitionBase> def, ProviderKey key)
        : ProviderBase<S>(std::move(def), std::move(key)) {}
    explicit KindProvider(Create create, Options options = {})
        : KindProvider(K::makeDefinition(std::move(create), std::move(options))) {}

    Override overrideWith(Create create) const {
        return {this->key().identity, K::makeDefinition(std::move(create), this->definition()->options)};
    }

private:
    explicit KindProvider(std::shared_ptr<const DefinitionBase> def) : ProviderBase<S>(def, {def.get(), nullptr}) {}
};

} // namespace detail

// A value made once by a synchronous function.
template <typename T>
class Provider : public detail::KindProvider<T, detail::FunctionKind<detail::ValueElement<T>, T>> {
    using Base = detail::KindProvider<T, detail::FunctionKind<detail::ValueElement<T>, T>>;

public:
    using Base::Base;
    Override overrideWithValue(T value) const {
        return this->overrideWith([value](Ref) { return value; });
    }
};

// A value made by an asynchronous function; its state is an AsyncValue<T>.
template <typename T>
class FutureProvider
    : public detail::KindProvider<AsyncValue<T>, detail::FunctionKind<detail::FutureElement<T>, async::Task<T>>> {
    using Base = detail::KindProvider<AsyncValue<T>, detail::FunctionKind<detail::FutureElement<T>, async::Task<T>>>;

public:
    using Base::Base;
    FutureAccess<T> future() const { return {*this}; }
    Override overrideWithValue(T value) const {
        return this->overrideWith([value](Ref) -> async::Task<T> { co_return value; });
    }
};

// The latest value of a stream; its state is an AsyncValue<T>.
template <typename T>
class StreamProvider
    : public detail::KindProvider<AsyncValue<T>, detail::FunctionKind<detail::StreamElement<T>, async::Stream<T>>> {
    using Base = detail::KindProvider<AsyncValue<T>, detail::FunctionKind<detail::StreamElement<T>, async::Stream<T>>>;

public:
    using Base::Base;
    FutureAccess<T> future() const { return {*this}; }
};

// State held by a Notifier subclass N.
template <typename N>
class NotifierProvider
    : public detail::KindProvider<typename N::StateType, detail::NotifierKind<detail::NotifierElement<N>, N>> {
    using Base = detail::KindProvider<typename N::StateType, detail::NotifierKind<detail::NotifierElement<N>, N>>;

public:
    using Base::Base;
    explicit NotifierProvider(Options options = {}) : Base([] { return std::make_shared<N>(); }, std::move(options)) {}
    NotifierAccess<N, detail::NotifierElement<N>> notifier() const { return {*this}; }
};

// Asynchronous state held by an AsyncNotifier subclass N.
template <typename N>
class AsyncNotifierProvider
    : public detail::KindProvider<typename N::StateType, detail::NotifierKind<detail::AsyncNotifierElement<N>, N>> {
    using Base = detail::KindProvider<typename N::StateType, detail::NotifierKind<detail::AsyncNotifierElement<N>, N>>;

public:
    using Base::Base;
    explicit AsyncNotifierProvider(Options options = {})
        : Base([] { return std::make_shared<N>(); }, std::move(options)) {}
    NotifierAccess<N, detail::AsyncNotifierElement<N>> notifier() const { return {*this}; }
    FutureAccess<typename N::ValueType> future() const { return {*this}; }
};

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
