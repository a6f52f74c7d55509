#pragma once

#include "ZuAaxProductIdentity.h"

/** The product's AAX identity: defined once per bundle, in the product's
    plug-in folder, beside its entry file (never in the product library, so
    that a program may link two products). Any thread. */
const zu::aax::ZuAaxProductIdentity& zuAaxProductIdentity();
