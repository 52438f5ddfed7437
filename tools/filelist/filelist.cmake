# Writes the shipped resource list (cmake -DASSETS=<root> -DOUT=<file> -P):
# every script below the resource root, devserver's folder aside, with the MD5
# of its text, named as the update lists name it ("dir\name.lua.vxzpk").
file(GLOB_RECURSE scripts RELATIVE ${ASSETS} ${ASSETS}/*.lua)
list(FILTER scripts EXCLUDE REGEX "^devserver/")
list(SORT scripts)
set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<filelist>\n")
foreach(script ${scripts})
  file(MD5 ${ASSETS}/${script} code)
  file(SIZE ${ASSETS}/${script} size)
  string(REPLACE "/" "\\" path "${script}.vxzpk")
  string(APPEND xml "  <file path=\"${path}\" code=\"${code}\" filesize=\"${size}\"/>\n")
endforeach()
string(APPEND xml "</filelist>\n")
file(WRITE ${OUT} "${xml}")
