# Post-processing of a tolua++ generated binding file (cmake -P).
#   IN, OUT: generated and finished file; PKG: package name; TYPES: file of the
#   package's type names, one a line.
# Number arguments convert through LuaNumberTo (toward zero, saturating, low bits
# for 8- and 16-bit types); objects are built through LuaMake; constants read
# their values from LuaConst; every type returned by value gets a collector.
file(READ "${IN}" src)

string(REGEX REPLACE "\\(\\(([^()]+)\\) \\(int\\)[ ]+tolua_tonumber\\(([^()]*)\\)\\)"
       "LuaNumberTo<\\1>(tolua_tonumber(\\2))" src "${src}")
string(REGEX REPLACE "\\(\\(([^()]+)\\)[ ]+tolua_tonumber\\(([^()]*)\\)\\)"
       "LuaNumberTo<\\1>(tolua_tonumber(\\2))" src "${src}")
string(REGEX REPLACE "\\(int\\)tolua_tonumber\\(([^()]*)\\)"
       "LuaNumberTo<int>(tolua_tonumber(\\1))" src "${src}")
string(REGEX REPLACE "Mtolua_new\\(\\(([^()]+)\\)\\(([^()]*)\\)\\)"
       "LuaMake<\\1>::New(\\2)" src "${src}")
# Collectors free only an object the script made as their class and still
# owns; delete does the same or raises an error naming the class (see
# LuaBindingSupport.h). Both free through LuaMake.
string(REGEX REPLACE "\\(([^()]+)\\*\\) tolua_tousertype\\(tolua_S,1,0\\);\n\tMtolua_delete\\(self\\);"
       "(\\1*) tolua_tousertype(tolua_S,1,0);\n\tLuaCollectMade(tolua_S, self);" src "${src}")
string(REGEX REPLACE "\\(([^()\n]+)\\*\\)  tolua_tousertype\\(tolua_S,1,0\\);\n#ifndef TOLUA_RELEASE\n  if \\(!self\\) tolua_error\\(tolua_S,\"invalid 'self' in function 'delete'\", NULL\\);\n#endif\n  Mtolua_delete\\(self\\);"
       "(\\1*)  tolua_tousertype(tolua_S,1,0);\n  LuaDeleteMade(tolua_S, self, \"\\1\");" src "${src}")
string(FIND "${src}" "Mtolua_delete(self)" unguarded)
if(NOT unguarded EQUAL -1)
  message(FATAL_ERROR "ToluaPost: a delete or collector of ${IN} is not guarded")
endif()
string(REGEX REPLACE "tolua_constant\\(tolua_S,\"([A-Za-z0-9_]+)\",([A-Za-z0-9_]+)\\)"
       "tolua_constant(tolua_S,\"\\1\",LuaConst::\\2)" src "${src}")

# A member bound from outside the class (tolua_outside GameManager_X @ X) names
# its Lua name in the self check, as every other member does.
string(REPLACE "invalid 'self' in function 'GameManager_" "invalid 'self' in function '" src "${src}")

# An object array element takes only an object of its type (tolua++ copies
# from whatever pointer the value gives, null for nil or a number).
string(REGEX REPLACE "\n  self->([A-Za-z0-9_]+)\\[tolua_index\\] = \\*\\(\\(([^()*]+)\\*\\)  tolua_tousertype\\(tolua_S,3,0\\)\\);"
       "\n#ifndef TOLUA_RELEASE\n {\n  tolua_Error tolua_err;\n  if (tolua_isvaluenil(tolua_S,3,&tolua_err) || !tolua_isusertype(tolua_S,3,\"\\2\",0,&tolua_err))\n   tolua_error(tolua_S,\"#vinvalid type in variable assignment.\",&tolua_err);\n }\n#endif\n  self->\\1[tolua_index] = *((\\2*)  tolua_tousertype(tolua_S,3,0));"
       src "${src}")

# A field accessor takes as self only an object of its class, as the members
# do (tolua++ reads any userdata or table given as argument 1); an array
# field's accessors take the object the script host keeps for the array table.
foreach(err IN ITEMS "" "  tolua_Error tolua_err;\n")
  string(REGEX REPLACE "\n  ([A-Za-z0-9_:]+)\\* self = \\(([A-Za-z0-9_:]+)\\*\\)  tolua_tousertype\\(tolua_S,1,0\\);\n#ifndef TOLUA_RELEASE\n${err}  if \\(!self\\) tolua_error\\(tolua_S,\"invalid 'self' in accessing variable"
         "\n  \\1* self = (\\2*)  LuaSelfOf(tolua_S,\"\\1\",\"const \\1\");\n#ifndef TOLUA_RELEASE\n${err}  if (!self) tolua_error(tolua_S,\"invalid 'self' in accessing variable"
         src "${src}")
endforeach()
string(REGEX MATCH "tolua_tousertype\\(tolua_S,1,0\\);\n#ifndef TOLUA_RELEASE\n(  tolua_Error tolua_err;\n)?  if \\(!self\\) tolua_error\\(tolua_S,\"invalid 'self' in accessing variable" unchecked "${src}")
if(unchecked)
  message(FATAL_ERROR "ToluaPost: a field accessor of ${IN} does not check its self")
endif()
string(REGEX REPLACE "\n lua_pushstring\\(tolua_S,\"\\.self\"\\);\n lua_rawget\\(tolua_S,1\\);\n self = \\(([A-Za-z0-9_:]+)\\*\\)  lua_touserdata\\(tolua_S,-1\\);"
       "\n self = (\\1*)  LuaArraySelf(tolua_S);\n if (!self) tolua_error(tolua_S,\"invalid 'self' in accessing an array\",NULL);"
       src "${src}")
string(FIND "${src}" "\".self\"" unkept)
if(NOT unkept EQUAL -1)
  message(FATAL_ERROR "ToluaPost: an array accessor of ${IN} reads its object from the script's table")
endif()

# An object argument taken by value or by reference that is a freed object's
# value is a Lua error (tolua++ reads through the null it holds).
string(REGEX REPLACE "\\*\\(\\(([^()\n]+)\\*\\)  tolua_tousertype\\(tolua_S,([0-9]+),0\\)\\)"
       "*((\\1*)  LuaObjectArg(tolua_S,\\2))" src "${src}")
string(REGEX MATCH "\\*\\(\\([^\n]*\\*\\)  tolua_tousertype\\(tolua_S,[0-9]+,0\\)\\)" unread "${src}")
if(unread)
  message(FATAL_ERROR "ToluaPost: an object argument of ${IN} is read unchecked: ${unread}")
endif()

# An object pushed by address is noted with the object it lies in, if any, so
# that it dies with that object.
string(REPLACE "tolua_pushusertype(tolua_S,(void*)" "LuaPushValue(tolua_S,(void*)" src "${src}")

# Every bound function, field accessor and array accessor turns a C++
# exception (a failed allocation) into a Lua error.
string(REGEX REPLACE "tolua_function\\(tolua_S,(\"[^\"]*\"),([A-Za-z0-9_]+)\\);"
       "tolua_function(tolua_S,\\1,LuaGuarded<\\2>);" src "${src}")
string(REGEX REPLACE "tolua_(variable|array)\\(tolua_S,(\"[^\"]*\"),([A-Za-z0-9_]+),([A-Za-z0-9_]+)\\);"
       "tolua_\\1(tolua_S,\\2,LuaGuarded<\\3>,LuaGuarded<\\4>);" src "${src}")
string(REPLACE "LuaGuarded<NULL>" "NULL" src "${src}")
string(REGEX MATCH "tolua_(function|variable|array)\\(tolua_S,\"[^\"]*\",tolua_[^\n]*" unguarded "${src}")
if(unguarded)
  message(FATAL_ERROR "ToluaPost: a binding of ${IN} is registered unguarded: ${unguarded}")
endif()

# Collectors for every type pushed by value, set right after the types exist.
string(REGEX MATCHALL "void\\* tolua_obj = LuaMake<[^>]+(>[^>:]*)*>::New\\(tolua_ret\\)" byvalue "${src}")
set(collectors "")
foreach(b IN LISTS byvalue)
  string(REGEX REPLACE "void\\* tolua_obj = LuaMake<(.*)>::New\\(tolua_ret\\)" "\\1" t "${b}")
  string(FIND "${collectors}" "LuaSetCollector<${t}>(" seen)
  if(seen EQUAL -1)
    string(APPEND collectors " LuaSetCollector<${t}>(tolua_S,\"${t}\");\n")
  endif()
endforeach()
string(REPLACE " tolua_reg_types(tolua_S);\n" " tolua_reg_types(tolua_S);\n${collectors}" src "${src}")
# The pushed object takes the returned value over: one copy of a by-value
# container (the getter's), not a second one for the script.
string(REGEX REPLACE "(void\\* tolua_obj = LuaMake<[^\n]*>::New\\()tolua_ret\\)"
       "\\1std::move(tolua_ret))" src "${src}")

# Objects made for scripts are known by address, with their class, until they
# are freed (tolua.takeownership, delete and the collectors take nothing else).
string(REGEX REPLACE "LuaMake<([^\n]*)>::New\\(([^\n]*)\\);" "LuaMade(LuaMake<\\1>::New(\\2), \"\\1\");" src "${src}")

# The bound classes, for tolua.cast's check of an object's real class.
string(REGEX MATCHALL "tolua_cclass\\(tolua_S,\"[^\"]*\",\"[^\"]*\"" cclasses "${src}")
set(known "")
foreach(c IN LISTS cclasses)
  string(REGEX REPLACE "tolua_cclass\\(tolua_S,\"[^\"]*\",\"([^\"]*)\"" "\\1" t "${c}")
  string(FIND "${known}" "LuaKnowClass<${t}>(" seen)
  if(seen EQUAL -1)
    string(APPEND known "  LuaKnowClass<${t}>(\"${t}\");\n")
  endif()
endforeach()
string(REPLACE "\nstatic void tolua_reg_types (lua_State* tolua_S)\n{\n"
       "\nstatic void tolua_know_classes()\n{\n  static bool s_bKnown = false;\n  if (s_bKnown) return;\n  s_bKnown = true;\n${known}}\n\nstatic void tolua_reg_types (lua_State* tolua_S)\n{\n tolua_know_classes();\n"
       src "${src}")

# Type names of the package that no binding registers yet: a function of their
# own, run by the script host (not by the package), so that an object of such a
# type can still be pushed as an opaque value.
if(TYPES AND PKG)
  file(STRINGS "${TYPES}" names)
  set(extra "")
  foreach(n IN LISTS names)
    if(n STREQUAL "" OR n MATCHES "^#")
      continue()
    endif()
    string(FIND "${src}" "tolua_usertype(tolua_S,\"${n}\");" have)
    if(have EQUAL -1)
      string(APPEND extra " tolua_usertype(tolua_S,\"${n}\");\n")
    endif()
  endforeach()
  string(APPEND src "\nint tolua_${PKG}_open_unbound(lua_State* tolua_S)\n{\n${extra} return 1;\n}\n")
endif()

file(WRITE "${OUT}" "${src}")
