import isEmail from 'validator/es/lib/isEmail';
import { texts } from '../pipeline/texts';

/**
 * The common syntactic check: no display name, 254 characters in all, a local part of at most 64 bytes
 * (atoms, letters beyond ASCII, or one quoted string), a fully qualified domain with a top-level domain,
 * no IP address as domain.
 */
export function email(value: string): string | undefined {
  const valid = isEmail(value, {
    allow_display_name: false,
    require_tld: true,
    allow_ip_domain: false,
    allow_utf8_local_part: true,
    ignore_max_length: false,
  });
  return valid ? undefined : texts().noValidEmailAddress();
}
