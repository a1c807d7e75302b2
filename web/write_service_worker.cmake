# Writes the site's service worker: the build's version and the list of its
# files, then the worker itself. The version is a digest of every file's
# content, so that any change in the program makes a new one.
#   cmake -DSITE=<site folder> -DSOURCE=<sw.js> -DFILES=<a;b;...> -P write_service_worker.cmake

set(digests "")
set(names "")
foreach(file IN LISTS FILES)
    file(RELATIVE_PATH name ${SITE} ${file})
    file(SHA256 ${file} digest)
    string(APPEND digests "${name} ${digest}\n")
    list(APPEND names "\"${name}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN names ",\n  " list)
file(READ ${SOURCE} body)
file(WRITE ${SITE}/sw.js.tmp "const BUILD_VERSION = '${version}';\nconst BUILD_FILES = [\n  ${list},\n];\n\n${body}")
file(COPY_FILE ${SITE}/sw.js.tmp ${SITE}/sw.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/sw.js.tmp)
