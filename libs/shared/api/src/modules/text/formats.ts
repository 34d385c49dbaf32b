// One adjuster per text format: what it parses, shows, sends and checks.
import { required } from '../pipeline/basics';
import { message, property, serial } from '../pipeline/decorators';
import { botText, texts } from '../pipeline/texts';
import type { PipelineContext, ValidationPipelineAdjuster } from '../pipeline/types';
import type { PipelineRequest } from '../requests';
import { houseNumber, numberAddition, state, street, supplement, zip, type AddressPartOptions } from './addressParts';
import { bic } from './bic';
import { ACTIVATION_CODE_SHOWN_LENGTH, activationCodeParser, loginCodeParser } from './codes';
import { digitsOnly, lowercase, noWhitespace, phone as phoneParser, trimBoth, trimLeft, uppercase } from './converters';
import { email } from './email';
import { iban, ibanMask } from './iban';
import { socialNumber } from './socialNumber';

export const SUPPORT_MESSAGE_MIN_LENGTH = 30;
const PHONE_MIN_LENGTH = 8;
const PHONE_MAX_LENGTH = 18;

export function phoneLength(value: string): string | undefined {
  const fits = value.length >= PHONE_MIN_LENGTH && value.length <= PHONE_MAX_LENGTH;
  return fits ? undefined : texts().noValidTelephoneNumber();
}

export function match(context: PipelineContext) {
  return (value: string): string | undefined =>
    context.matchValue && value !== context.matchValue() ? texts().repetitionDoesNotMatch() : undefined;
}

function addressPartOptions(request: PipelineRequest): AddressPartOptions {
  return { isStrict: request.isStrict, isForeignCountry: request.isForeignCountry };
}

/** Address parts: typed text keeps its inner and trailing blanks while typing; what is sent is trimmed. */
function addressPart(
  rule: (options: AddressPartOptions) => (value: string) => string | undefined,
): ValidationPipelineAdjuster {
  return (pipeline, request) => {
    pipeline
      .parse(trimLeft)
      .submit(trimBoth)
      .validate(rule(addressPartOptions(request)));
  };
}

function supportMessage(value: string): string | undefined {
  // Blanks at the end are not sent, so they do not count either.
  return value.trimEnd().length < SUPPORT_MESSAGE_MIN_LENGTH ? texts().supportMessageTooShort() : undefined;
}

export const pipelinesForFormat: Record<string, ValidationPipelineAdjuster> = {
  email: (pipeline) => {
    pipeline.parse(noWhitespace).validate(serial(message(botText('requiredEmailField'), required), email));
  },
  password: (pipeline, _request, context) => {
    pipeline.validate(serial(message(botText('requiredPasswordField'), required), match(context)));
  },
  iban: (pipeline, request) => {
    pipeline
      .parse(noWhitespace)
      .parse(uppercase)
      .format(ibanMask)
      .validate(serial(required, iban({ allowForeign: request.allowForeign })));
  },
  bic: (pipeline) => {
    pipeline.parse(noWhitespace).parse(uppercase).validate(serial(required, bic));
  },
  phone: (pipeline) => {
    pipeline.parse(phoneParser).validate(serial(required, phoneLength));
  },
  socialNumber: (pipeline) => {
    pipeline.validate(serial(required, socialNumber));
  },
  taxIdentificationNumber: (pipeline) => {
    pipeline.parse(digitsOnly);
  },
  houseNumber: addressPart(houseNumber),
  numberAddition: addressPart(numberAddition),
  supplement: addressPart(supplement),
  street: addressPart(street),
  zip: addressPart(zip),
  city: (pipeline) => {
    pipeline.parse(trimLeft).submit(trimBoth).validate(required);
  },
  state: addressPart(state),
  inviteUrl: (pipeline) => {
    pipeline.parse(noWhitespace).parse(lowercase).validate(required);
  },
  couponCode: (pipeline) => {
    pipeline.parse(noWhitespace).parse(uppercase).validate(required);
  },
  loginCode: (pipeline) => {
    pipeline
      .parse(noWhitespace)
      .parse(lowercase)
      .parse(loginCodeParser())
      .format(property('formatted'))
      .submit(property('submit'))
      .validate(message(botText('loginCodeRequired'), property('raw', required)));
  },
  vastCode: (pipeline) => {
    pipeline
      .parse(noWhitespace)
      .parse(uppercase)
      .parse(activationCodeParser())
      .format(property('formatted'))
      .submit(property('formatted'))
      .validate(
        serial(
          message(botText('vastCodeRequired'), property('raw', required)),
          property('formatted', (formatted: string) =>
            formatted.length < ACTIVATION_CODE_SHOWN_LENGTH ? texts().vastCodeIsTooShort() : undefined,
          ),
          property('formatted', (formatted: string) =>
            formatted.length > ACTIVATION_CODE_SHOWN_LENGTH ? texts().vastCodeIsTooLong() : undefined,
          ),
        ),
      );
  },
  support: (pipeline) => {
    pipeline
      .parse(trimLeft)
      .submit(trimBoth)
      .validate(serial(message(botText('supportMessageRequired'), required), supportMessage));
  },
  supportComment: (pipeline) => {
    pipeline
      .parse(trimLeft)
      .submit(trimBoth)
      .validate(message(botText('supportMessageRequired'), required));
  },
};
