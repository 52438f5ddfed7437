#include "scene/Buffer.h"

CBuffer::CBuffer()
{
    m_property.nType = TYPE_BUFFER;
}
