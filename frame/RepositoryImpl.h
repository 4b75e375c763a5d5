#pragma once

#include "frame/IRepository.h"

// The base of every registered service. Service interfaces derive from IRepository
// virtually, so an implementation may derive from both this and its interface.
class RepositoryImpl : public virtual IRepository {};
