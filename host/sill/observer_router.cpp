/*
 * Defines the router base's constructor and destructor, both with default behaviour.
 */
#include "sill/observer_router.h"

zObserverRouterBase::zObserverRouterBase() = default;

zObserverRouterBase::~zObserverRouterBase() = default;
