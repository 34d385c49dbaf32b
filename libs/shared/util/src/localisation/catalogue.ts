// The message catalogue: one file per top-level section under ./sections, each holding the German
// and the English copy side by side. To add a section, create sections/<Name>.ts with
// `defineSection({ de: {...}, en: {...} })` and add it to the list below (keep it alphabetical).
// A key used in code but missing here, or missing in one language, fails the type check.
import type { Section, SectionTree } from './section';
import type { Locale } from './locale';
import { About } from './sections/About';
import { Alert } from './sections/Alert';
import { AutoCompleteInput } from './sections/AutoCompleteInput';
import { BetaTag } from './sections/BetaTag';
import { botLibrary } from './sections/botLibrary';
import { ChangeProfile } from './sections/ChangeProfile';
import { ChatBatchInput } from './sections/ChatBatchInput';
import { ChatContextMenu } from './sections/ChatContextMenu';
import { ChatHeader } from './sections/ChatHeader';
import { ChatInfo } from './sections/ChatInfo';
import { ChatLoader } from './sections/ChatLoader';
import { ChatMessage } from './sections/ChatMessage';
import { ChatMultiSelect } from './sections/ChatMultiSelect';
import { ChatVastInput } from './sections/ChatVastInput';
import { ChatPills } from './sections/ChatPills';
import { ChatView } from './sections/ChatView';
import { Check } from './sections/Check';
import { common } from './sections/common';
import { CompletedTasks } from './sections/CompletedTasks';
import { ConfirmEmail } from './sections/ConfirmEmail';
import { ConfirmMail } from './sections/ConfirmMail';
import { date } from './sections/date';
import { DateInput } from './sections/DateInput';
import { deepLinkingModule } from './sections/deepLinkingModule';
import { DeleteAccount } from './sections/DeleteAccount';
import { DeleteAccountConfirm } from './sections/DeleteAccountConfirm';
import { deleteMessageHandler } from './sections/deleteMessageHandler';
import { DesignSystem } from './sections/DesignSystem';
import { DesktopAppUpdate } from './sections/DesktopAppUpdate';
import { Devices } from './sections/Devices';
import { DevMenu } from './sections/DevMenu';
import { DocumentInput } from './sections/DocumentInput';
import { DynamicContent } from './sections/DynamicContent';
import { editCancel } from './sections/editCancel';
import { EditLabel } from './sections/EditLabel';
import { EditLoader } from './sections/EditLoader';
import { editMessageHandler } from './sections/editMessageHandler';
import { Email } from './sections/Email';
import { Fail } from './sections/Fail';
import { FAQ } from './sections/FAQ';
import { FAQFooter } from './sections/FAQFooter';
import { FatalCrash } from './sections/FatalCrash';
import { FormInput } from './sections/FormInput';
import { PayslipInput } from './sections/PayslipInput';
import { WebChatPayslipInput } from './sections/WebChatPayslipInput';
import { Home } from './sections/Home';
import { InputBar } from './sections/InputBar';
import { Language } from './sections/Language';
import { Languages } from './sections/Languages';
import { Login } from './sections/Login';
import { Markdown } from './sections/Markdown';
import { MessageContextMenu } from './sections/MessageContextMenu';
import { MissingConnection } from './sections/MissingConnection';
import { NotificationCenter } from './sections/NotificationCenter';
import { Notifications } from './sections/Notifications';
import { NotificationsRenderer } from './sections/NotificationsRenderer';
import { Password } from './sections/Password';
import { PasswordlessInfo } from './sections/PasswordlessInfo';
import { PlausibilityCheck } from './sections/PlausibilityCheck';
import { Preview } from './sections/Preview';
import { PreviewPDF } from './sections/PreviewPDF';
import { Profile } from './sections/Profile';
import { ReadonlyInfo } from './sections/ReadonlyInfo';
import { QuestionsDone } from './sections/QuestionsDone';
import { requestStoreRatingModule } from './sections/requestStoreRatingModule';
import { sendMessageAction } from './sections/sendMessageAction';
import { SectionsOverview } from './sections/SectionsOverview';
import { SetEmail } from './sections/SetEmail';
import { SetPassword } from './sections/SetPassword';
import { SplashAnimation } from './sections/SplashAnimation';
import { SupportComponent } from './sections/SupportComponent';
import { supportHook } from './sections/supportHook';
import { TaskBlocking } from './sections/TaskBlocking';
import { SubmissionProgress } from './sections/SubmissionProgress';
import { UnknownAddress } from './sections/UnknownAddress';
import { useDeleteMessagesAlert } from './sections/useDeleteMessagesAlert';
import { WebAutologin } from './sections/WebAutologin';
import { WebFAQCard } from './sections/WebFAQCard';
import { TaskInfo } from './sections/TaskInfo';
import { TasksContextMenu } from './sections/TasksContextMenu';
import { TaskStatus } from './sections/TaskStatus';
import { TaxCalculation } from './sections/TaxCalculation';
import { TaxYear } from './sections/TaxYear';
import { useAnimatedRefund } from './sections/useAnimatedRefund';
import { useTaskTransitionData } from './sections/useTaskTransitionData';
import { useIntroTransitionData } from './sections/useIntroTransitionData';
import { Task } from './sections/Task';
import { WebNavigation } from './sections/WebNavigation';
import { WebSeo } from './sections/WebSeo';
import { WelcomeInfo } from './sections/WelcomeInfo';
import { Year } from './sections/Year';
import { WebSubmissionHeader } from './sections/WebSubmissionHeader';

export const sections = {
  About,
  Alert,
  AutoCompleteInput,
  BetaTag,
  botLibrary,
  ChangeProfile,
  ChatBatchInput,
  ChatContextMenu,
  ChatHeader,
  ChatInfo,
  ChatLoader,
  ChatMessage,
  ChatMultiSelect,
  ChatVastInput,
  ChatPills,
  ChatView,
  Check,
  common,
  CompletedTasks,
  ConfirmEmail,
  ConfirmMail,
  date,
  DateInput,
  deepLinkingModule,
  DeleteAccount,
  DeleteAccountConfirm,
  deleteMessageHandler,
  DesignSystem,
  DesktopAppUpdate,
  Devices,
  DevMenu,
  DocumentInput,
  DynamicContent,
  editCancel,
  EditLabel,
  EditLoader,
  editMessageHandler,
  Email,
  Fail,
  FAQ,
  FAQFooter,
  FatalCrash,
  FormInput,
  PayslipInput,
  WebChatPayslipInput,
  Home,
  InputBar,
  Language,
  Languages,
  Login,
  Markdown,
  MessageContextMenu,
  MissingConnection,
  NotificationCenter,
  Notifications,
  NotificationsRenderer,
  Password,
  PasswordlessInfo,
  PlausibilityCheck,
  Preview,
  PreviewPDF,
  Profile,
  ReadonlyInfo,
  QuestionsDone,
  requestStoreRatingModule,
  sendMessageAction,
  SectionsOverview,
  SetEmail,
  SetPassword,
  SplashAnimation,
  SupportComponent,
  supportHook,
  TaskBlocking,
  SubmissionProgress,
  UnknownAddress,
  useDeleteMessagesAlert,
  WebAutologin,
  WebFAQCard,
  Task,
  TaskInfo,
  TasksContextMenu,
  TaskStatus,
  TaxCalculation,
  TaxYear,
  useAnimatedRefund,
  useTaskTransitionData,
  useIntroTransitionData,
  WebNavigation,
  WebSeo,
  WelcomeInfo,
  Year,
  WebSubmissionHeader,
} satisfies Record<string, Section<SectionTree>>;

type Sections = typeof sections;
export type SectionName = keyof Sections;

/** The German copy: the reference for keys and parameter types. */
export type Catalogue = { readonly [S in SectionName]: Sections[S]['de'] };

export function catalogueSection(locale: Locale, name: SectionName): SectionTree {
  return sections[name][locale];
}
